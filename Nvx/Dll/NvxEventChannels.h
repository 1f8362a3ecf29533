#pragma once
// Process-wide publish and subscribe on numbered channels, all on the caller's thread.
// Events are reference-counted; a consumer takes them at once (inside FireEvent) or from
// its queue, ordered by required action (smaller first, equal ones in firing order), when
// it calls DeliverPending. A consumer that throws from OnChannelEvent is unsubscribed, and
// its channel stays valid until the delivery under way has ended. Events still queued
// when a channel goes are released.

#include "Nvx/Dll/NvxResource.h"
#include "Nvx/Dll/NvxString.h"
#include "platform/ui/winapi/RuntimeClass.h"

#include <cstdint>
#include <map>
#include <set>
#include <vector>

class INvxEventSupplier {
 public:
  // The one operation the library calls (from INvxEvent::EventSupplier): a throw marks a
  // supplier that is gone.
  virtual void CheckEventSupplier() = 0;

 protected:
  ~INvxEventSupplier() = default;
};

class NVX_API INvxEvent {
 public:
  using eRequiredAction = int;

  virtual int IsKindOf(const CRuntimeClass* runtimeClass) const = 0;
  virtual INvxEventSupplier* EventSupplier() const = 0;
  virtual std::uint64_t EventChannelId() const = 0;
  virtual void RequiredAction(eRequiredAction action) = 0;
  virtual eRequiredAction RequiredAction() const = 0;
  virtual void Reason(UINT reason) = 0;
  virtual UINT Reason() const = 0;
  virtual void AddRef() = 0;
  virtual void Release() = 0;

 protected:
  ~INvxEvent() = default;
};

class INvxEventConsumer {
 public:
  virtual int OnChannelEvent(INvxEvent* event) = 0;

 protected:
  ~INvxEventConsumer() = default;
};

class NVX_API CNvxEvent : public CObject, public INvxEvent {
  DECLARE_DYNAMIC(CNvxEvent)

 public:
  CNvxEvent() = default;
  explicit CNvxEvent(eRequiredAction action) : m_action(action) {}
  CNvxEvent(eRequiredAction action, UINT reason) : m_action(action), m_reason(reason) {}
  ~CNvxEvent() override = default;
  CNvxEvent(const CNvxEvent&) = delete;
  CNvxEvent& operator=(const CNvxEvent&) = delete;

  int IsKindOf(const CRuntimeClass* runtimeClass) const override;
  // Null when none is set or the supplier throws when asked.
  INvxEventSupplier* EventSupplier() const override;
  std::uint64_t EventChannelId() const override { return m_channelId; }
  void RequiredAction(eRequiredAction action) override { m_action = action; }
  eRequiredAction RequiredAction() const override { return m_action; }
  void Reason(UINT reason) override { m_reason = reason; }
  UINT Reason() const override { return m_reason; }
  void AddRef() override { ++m_references; }
  // At zero the event deletes itself.
  void Release() override;
  int References() const { return m_references; }

  // Stamped by the channel that fires or delivers the event.
  void Stamp(std::uint64_t channelId, INvxEventSupplier* supplier);
  void Stamp(std::uint64_t channelId) { m_channelId = channelId; }
  void ForgetSupplier(INvxEventSupplier* supplier);

  // The runtime class of an event class a module exports (NvxQueryRuntimeClass).
  static const CRuntimeClass* QueryNvxEvent(const CString& module, const CString& className);

 private:
  int m_references = 1;
  INvxEventSupplier* m_supplier = nullptr;
  std::uint64_t m_channelId = 0;
  eRequiredAction m_action = 0;
  UINT m_reason = 0;
};

class NVX_API INvxEventChannel {
 public:
  virtual int Subscribe(INvxEventConsumer* consumer, int mode) = 0;
  virtual int Unsubscribe(INvxEventConsumer* consumer, INvxEventSupplier* supplier) = 0;
  virtual int SetDeliveryMode(INvxEventConsumer* consumer, int mode) = 0;
  virtual int GetDeliveryMode(INvxEventConsumer* consumer) = 0;
  virtual int FireEvent(INvxEvent* event, INvxEventSupplier* supplier) = 0;
  virtual int DeliverPending(INvxEventConsumer* consumer) = 0;
  virtual int DiscardPending(INvxEventConsumer* consumer) = 0;
  virtual void Release() = 0;
  virtual int UnsubscribeAndRelease(INvxEventConsumer* consumer, INvxEventSupplier* supplier) = 0;
  virtual std::uint64_t GetChannelId() = 0;
  virtual ~INvxEventChannel() = default;
};

class NVX_API INvxEventChannels {
 public:
  virtual INvxEventChannel* OpenChannel(std::uint64_t id) = 0;
  virtual INvxEventChannel* OpenChannelAndSubscribe(std::uint64_t id, INvxEventConsumer* consumer, int mode) = 0;
  virtual INvxEventChannel* FindChannel(std::uint64_t id) = 0;
  virtual int Subscribe(std::uint64_t id, INvxEventConsumer* consumer, int mode) = 0;
  virtual int Unsubscribe(std::uint64_t id, INvxEventConsumer* consumer, INvxEventSupplier* supplier) = 0;
  virtual int SetDeliveryMode(std::uint64_t id, INvxEventConsumer* consumer, int mode) = 0;
  virtual int GetDeliveryMode(std::uint64_t id, INvxEventConsumer* consumer) = 0;
  virtual int FireEvent(std::uint64_t id, INvxEvent* event, INvxEventSupplier* supplier) = 0;
  virtual int DeliverPending(std::uint64_t id, INvxEventConsumer* consumer) = 0;
  virtual int DiscardPending(std::uint64_t id, INvxEventConsumer* consumer) = 0;
  virtual ~INvxEventChannels() = default;
};

class CNvxEventChannels;

class NVX_API CNvxEventChannel : public INvxEventChannel {
 public:
  CNvxEventChannel(CNvxEventChannels* registry, std::uint64_t id) : m_registry(registry), m_id(id) {}
  // Releases the events still queued.
  ~CNvxEventChannel() override;
  CNvxEventChannel(const CNvxEventChannel&) = delete;
  CNvxEventChannel& operator=(const CNvxEventChannel&) = delete;

  int Subscribe(INvxEventConsumer* consumer, int mode) override;
  int Unsubscribe(INvxEventConsumer* consumer, INvxEventSupplier* supplier) override;
  int SetDeliveryMode(INvxEventConsumer* consumer, int mode) override;
  int GetDeliveryMode(INvxEventConsumer* consumer) override;
  int FireEvent(INvxEvent* event, INvxEventSupplier* supplier) override;
  int DeliverPending(INvxEventConsumer* consumer) override;
  int DiscardPending(INvxEventConsumer* consumer) override;
  void Release() override;
  int UnsubscribeAndRelease(INvxEventConsumer* consumer, INvxEventSupplier* supplier) override;
  std::uint64_t GetChannelId() override { return m_id; }

  void AddRef() { ++m_references; }

 private:
  void deliverNow(INvxEventConsumer* consumer, INvxEvent* event);
  void enqueue(INvxEventConsumer* consumer, INvxEvent* event);
  int releaseQueue(INvxEventConsumer* consumer);

  int m_references = 1;
  CNvxEventChannels* m_registry;
  std::uint64_t m_id;
  std::map<INvxEventConsumer*, int> m_subscriptions;
  std::map<INvxEventConsumer*, std::vector<INvxEvent*>> m_queues;
  std::set<INvxEventConsumer*> m_dispatching;
  std::map<INvxEventConsumer*, int> m_discardRequests;
};

class NVX_API CNvxEventChannels : public INvxEventChannels {
 public:
  CNvxEventChannels() = default;
  ~CNvxEventChannels() override = default;
  CNvxEventChannels(const CNvxEventChannels&) = delete;
  CNvxEventChannels& operator=(const CNvxEventChannels&) = delete;

  INvxEventChannel* OpenChannel(std::uint64_t id) override;
  INvxEventChannel* OpenChannelAndSubscribe(std::uint64_t id, INvxEventConsumer* consumer, int mode) override;
  INvxEventChannel* FindChannel(std::uint64_t id) override;
  int Subscribe(std::uint64_t id, INvxEventConsumer* consumer, int mode) override;
  int Unsubscribe(std::uint64_t id, INvxEventConsumer* consumer, INvxEventSupplier* supplier) override;
  int SetDeliveryMode(std::uint64_t id, INvxEventConsumer* consumer, int mode) override;
  int GetDeliveryMode(std::uint64_t id, INvxEventConsumer* consumer) override;
  int FireEvent(std::uint64_t id, INvxEvent* event, INvxEventSupplier* supplier) override;
  int DeliverPending(std::uint64_t id, INvxEventConsumer* consumer) override;
  int DiscardPending(std::uint64_t id, INvxEventConsumer* consumer) override;

  // Called by a channel whose last reference went.
  void Remove(std::uint64_t id);

 private:
  CNvxEventChannel* find(std::uint64_t id) const;

  std::map<std::uint64_t, CNvxEventChannel*> m_channels;
};

// The process's registry, never null.
NVX_API INvxEventChannels* NvxGetINvxEventChannels();
