/*
 * Delivers events from suppliers to the consumers subscribed to a numbered channel. The registry
 * maps ids to channels by plain pointer, while each channel counts its references and deletes
 * itself at the last Release. FireEvent hands the event straight to consumers with a non-zero mode
 * and queues it for those with mode 0, who fetch it through DeliverPending. Callbacks may
 * unsubscribe, discard or fire again during a delivery, so the loops look up their state afresh
 * after each one. There is no locking.
 */
#include "Nvx/Dll/NvxEventChannels.h"

#include "Nvx/Dll/NvxRuntimeClassQuery.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CNvxEvent, CObject)

namespace {

// One more reference on a channel for the length of a delivery: a consumer may drop the
// channel's last reference from inside it, and the channel goes only once the loop ended.
class KeepAlive {
 public:
  explicit KeepAlive(CNvxEventChannel* channel) : channel_(channel) { channel_->AddRef(); }
  // May delete the channel, so no member may be touched once the guard has gone.
  ~KeepAlive() { channel_->Release(); }
  KeepAlive(const KeepAlive&) = delete;
  KeepAlive& operator=(const KeepAlive&) = delete;

 private:
  CNvxEventChannel* channel_;
};

}  // namespace

int CNvxEvent::IsKindOf(const CRuntimeClass* runtimeClass) const { return CObject::IsKindOf(runtimeClass) ? 1 : 0; }

INvxEventSupplier* CNvxEvent::EventSupplier() const {
  if (!m_supplier) return nullptr;
  try {
    m_supplier->CheckEventSupplier();
  } catch (...) {
    return nullptr;
  }
  return m_supplier;
}

// The count starts at 1, so whoever creates an event holds a reference and must release it.
void CNvxEvent::Release() {
  if (--m_references == 0) delete this;
}

void CNvxEvent::Stamp(std::uint64_t channelId, INvxEventSupplier* supplier) {
  m_channelId = channelId;
  m_supplier = supplier;
}

void CNvxEvent::ForgetSupplier(INvxEventSupplier* supplier) {
  if (m_supplier == supplier) m_supplier = nullptr;
}

const CRuntimeClass* CNvxEvent::QueryNvxEvent(const CString& module, const CString& className) {
  return NvxQueryRuntimeClass(module, className, nullptr, nullptr);
}

CNvxEventChannel::~CNvxEventChannel() {
  for (auto& [consumer, queue] : m_queues)
    for (INvxEvent* event : queue) event->Release();
}

int CNvxEventChannel::Subscribe(INvxEventConsumer* consumer, int mode) {
  if (!consumer) return 0;
  // A second subscription returns 0 and leaves the existing mode alone; SetDeliveryMode changes
  // it.
  return m_subscriptions.emplace(consumer, mode).second ? 1 : 0;
}

int CNvxEventChannel::Unsubscribe(INvxEventConsumer* consumer, INvxEventSupplier* supplier) {
  if (!consumer) return 0;
  // Must come before m_dispatching is erased, because that set tells whether the queue can go now
  // or is still in use by DeliverPending.
  DiscardPending(consumer);
  if (m_subscriptions.count(consumer) == 0) return 0;
  if (supplier) {
    // Covers the queues of all consumers on this channel, so their waiting events answer with a
    // null supplier from now on.
    for (auto& [other, queue] : m_queues)
      for (INvxEvent* event : queue)
        if (auto* own = dynamic_cast<CNvxEvent*>(event)) own->ForgetSupplier(supplier);
  }
  m_subscriptions.erase(consumer);
  m_discardRequests.erase(consumer);
  m_dispatching.erase(consumer);
  return 1;
}

int CNvxEventChannel::SetDeliveryMode(INvxEventConsumer* consumer, int mode) {
  const auto found = m_subscriptions.find(consumer);
  if (found == m_subscriptions.end()) return 0;
  found->second = mode;
  return 1;
}

int CNvxEventChannel::GetDeliveryMode(INvxEventConsumer* consumer) {
  const auto found = m_subscriptions.find(consumer);
  // 0 stands both for queued delivery and for no subscription.
  return found == m_subscriptions.end() ? 0 : found->second;
}

void CNvxEventChannel::deliverNow(INvxEventConsumer* consumer, INvxEvent* event) {
  try {
    consumer->OnChannelEvent(event);
  } catch (...) {
    // Also drops one channel reference. Both callers hold a KeepAlive, since this could otherwise
    // be the last one.
    UnsubscribeAndRelease(consumer, nullptr);
  }
}

void CNvxEventChannel::enqueue(INvxEventConsumer* consumer, INvxEvent* event) {
  std::vector<INvxEvent*>& queue = m_queues[consumer];
  // The queue holds its own reference, so the firer may release the event straight after
  // FireEvent.
  event->AddRef();
  queue.push_back(event);
  // With actions 1 and 3 waiting, a new event with action 1 goes between them.
  std::stable_sort(queue.begin(), queue.end(),
                   [](INvxEvent* a, INvxEvent* b) { return a->RequiredAction() < b->RequiredAction(); });
}

int CNvxEventChannel::FireEvent(INvxEvent* event, INvxEventSupplier* supplier) {
  if (!event || !supplier) return -1;
  KeepAlive alive(this);
  if (auto* own = dynamic_cast<CNvxEvent*>(event)) own->Stamp(m_id, supplier);
  // Callbacks may change the subscriptions, which would upset a loop over the map itself. A
  // consumer added meanwhile misses this event, one removed is skipped, and a changed mode counts
  // at once. The order among consumers is that of their addresses.
  const std::map<INvxEventConsumer*, int> snapshot = m_subscriptions;
  for (const auto& [consumer, ignored] : snapshot) {
    const auto current = m_subscriptions.find(consumer);
    if (current == m_subscriptions.end()) continue;
    if (current->second != 0) deliverNow(consumer, event);
    else enqueue(consumer, event);
  }
  return 0;
}

int CNvxEventChannel::releaseQueue(INvxEventConsumer* consumer) {
  const auto found = m_queues.find(consumer);
  if (found == m_queues.end()) return 0;
  const std::vector<INvxEvent*> events = std::move(found->second);
  // The queue leaves the map before the events are released, so a destructor that calls back into
  // the channel does not find it.
  m_queues.erase(found);
  for (INvxEvent* event : events) event->Release();
  return static_cast<int>(events.size());
}

int CNvxEventChannel::DeliverPending(INvxEventConsumer* consumer) {
  if (!consumer || m_queues.count(consumer) == 0) return -1;
  KeepAlive alive(this);
  // Makes DiscardPending record a request instead of removing the queue under this loop.
  m_dispatching.insert(consumer);
  int delivered = 0;
  for (;;) {
    const auto queue = m_queues.find(consumer);
    if (queue == m_queues.end() || queue->second.empty()) break;
    // Taken off the queue before delivery: events the consumer fires meanwhile sort into
    // the queue without moving this one.
    INvxEvent* event = queue->second.front();
    queue->second.erase(queue->second.begin());
    // The same event may have been fired on another channel since it was queued, which changed its
    // id; the supplier is left as it is.
    if (auto* own = dynamic_cast<CNvxEvent*>(event)) own->Stamp(m_id);
    deliverNow(consumer, event);
    event->Release();
    ++delivered;
    // With three events queued, a consumer that discards during the first gets 2 from
    // DiscardPending; the two are released here and the result is 1.
    const bool discardAsked = m_discardRequests.erase(consumer) != 0;
    if (discardAsked || m_subscriptions.count(consumer) == 0) {
      m_dispatching.erase(consumer);
      releaseQueue(consumer);
      return delivered;
    }
  }
  // With the empty queue removed, the next call returns -1 and not 0.
  m_queues.erase(consumer);
  m_dispatching.erase(consumer);
  return delivered;
}

int CNvxEventChannel::DiscardPending(INvxEventConsumer* consumer) {
  if (!consumer) return -1;
  if (m_discardRequests.count(consumer)) return 0;
  const auto queue = m_queues.find(consumer);
  if (queue == m_queues.end()) return 0;
  if (m_dispatching.count(consumer) == 0) return releaseQueue(consumer);
  const int count = static_cast<int>(queue->second.size());
  m_discardRequests[consumer] = count;
  return count;
}

void CNvxEventChannel::Release() {
  if (--m_references > 0) return;
  // Leaves the registry before deletion, so find cannot return a dead channel.
  m_registry->Remove(m_id);
  delete this;
}

int CNvxEventChannel::UnsubscribeAndRelease(INvxEventConsumer* consumer, INvxEventSupplier* supplier) {
  // The result is kept in a local because Release may delete this object. Release runs even if
  // there was no subscription.
  const int result = Unsubscribe(consumer, supplier);
  Release();
  return result;
}

// Adds no reference; OpenChannel and FindChannel add one for their callers.
CNvxEventChannel* CNvxEventChannels::find(std::uint64_t id) const {
  const auto found = m_channels.find(id);
  return found == m_channels.end() ? nullptr : found->second;
}

INvxEventChannel* CNvxEventChannels::OpenChannel(std::uint64_t id) {
  if (CNvxEventChannel* channel = find(id)) {
    channel->AddRef();
    return channel;
  }
  auto* channel = new CNvxEventChannel(this, id);
  m_channels[id] = channel;
  return channel;
}

INvxEventChannel* CNvxEventChannels::OpenChannelAndSubscribe(std::uint64_t id, INvxEventConsumer* consumer, int mode) {
  INvxEventChannel* channel = OpenChannel(id);
  // Fails for a null or already subscribed consumer; the Release then undoes OpenChannel and
  // deletes a channel just made.
  if (channel->Subscribe(consumer, mode)) return channel;
  channel->Release();
  return nullptr;
}

INvxEventChannel* CNvxEventChannels::FindChannel(std::uint64_t id) {
  CNvxEventChannel* channel = find(id);
  if (channel) channel->AddRef();
  return channel;
}

int CNvxEventChannels::Subscribe(std::uint64_t id, INvxEventConsumer* consumer, int mode) {
  CNvxEventChannel* channel = find(id);
  return channel ? channel->Subscribe(consumer, mode) : 0;
}

int CNvxEventChannels::Unsubscribe(std::uint64_t id, INvxEventConsumer* consumer, INvxEventSupplier* supplier) {
  CNvxEventChannel* channel = find(id);
  return channel ? channel->Unsubscribe(consumer, supplier) : 0;
}

int CNvxEventChannels::SetDeliveryMode(std::uint64_t id, INvxEventConsumer* consumer, int mode) {
  CNvxEventChannel* channel = find(id);
  return channel ? channel->SetDeliveryMode(consumer, mode) : 0;
}

int CNvxEventChannels::GetDeliveryMode(std::uint64_t id, INvxEventConsumer* consumer) {
  CNvxEventChannel* channel = find(id);
  return channel ? channel->GetDeliveryMode(consumer) : 0;
}

int CNvxEventChannels::FireEvent(std::uint64_t id, INvxEvent* event, INvxEventSupplier* supplier) {
  CNvxEventChannel* channel = find(id);
  // An unknown id also gives 0, the same as a completed firing.
  return channel ? channel->FireEvent(event, supplier) : 0;
}

int CNvxEventChannels::DeliverPending(std::uint64_t id, INvxEventConsumer* consumer) {
  CNvxEventChannel* channel = find(id);
  return channel ? channel->DeliverPending(consumer) : 0;
}

int CNvxEventChannels::DiscardPending(std::uint64_t id, INvxEventConsumer* consumer) {
  CNvxEventChannel* channel = find(id);
  return channel ? channel->DiscardPending(consumer) : 0;
}

void CNvxEventChannels::Remove(std::uint64_t id) { m_channels.erase(id); }

INvxEventChannels* NvxGetINvxEventChannels() {
  static CNvxEventChannels registry;
  return &registry;
}
