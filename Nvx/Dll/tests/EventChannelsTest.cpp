/*
 * Tests event channels that hand fired events to subscribed consumers, either at once (mode 1) or
 * through a queue for each consumer that is emptied on request (mode 0). Channels come from a
 * shared registry by id, and both channels and events are counted by reference, so each test pairs
 * what it opens or creates with a Release and reads deletion counters to see when objects go.
 * Later tests cover what happens when a consumer discards or throws in the middle of a delivery,
 * and how a queued event loses its supplier.
 */
#include "Nvx/Dll/NvxEventChannels.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Each test takes channel ids of its own: the registry is the process's.
constexpr std::uint64_t kBase = 0x5700000000ull;

// An event that counts its deletion.
class CountedEvent : public CNvxEvent {
 public:
  CountedEvent(int action, std::string name, int* deleted) : CNvxEvent(action), name(std::move(name)), deleted_(deleted) {}
  // The counter is used without a null check, so it must be valid and outlive the event.
  ~CountedEvent() override { ++*deleted_; }
  std::string name;

 private:
  int* deleted_;
};

class Supplier : public INvxEventSupplier {
 public:
  // Throwing is how a supplier says that it can no longer be used. The event then answers null for
  // its supplier.
  void CheckEventSupplier() override {
    if (gone) throw std::runtime_error("gone");
  }
  bool gone = false;
};

class Consumer : public INvxEventConsumer {
 public:
  int OnChannelEvent(INvxEvent* event) override {
    // The cast holds because the tests fire nothing but CountedEvent objects. The name is copied,
    // as the event may be deleted once delivery ends, and it is stored before the callback so that
    // a throwing consumer still shows what it received.
    received.push_back(static_cast<CountedEvent*>(event)->name);
    channels.push_back(event->EventChannelId());
    if (onEvent) onEvent(event);
    return 0;
  }
  std::vector<std::string> received;
  std::vector<std::uint64_t> channels;
  std::function<void(INvxEvent*)> onEvent;
};

TEST(NvxEventChannelsTest, SubscribingTwiceKeepsTheFirstMode) {
  INvxEventChannels* registry = NvxGetINvxEventChannels();
  INvxEventChannel* channel = registry->OpenChannel(kBase + 1);
  Consumer consumer;
  EXPECT_EQ(1, channel->Subscribe(&consumer, 1));
  // A repeated subscription answers 0 and does not touch the mode, so changing it takes
  // SetDeliveryMode.
  EXPECT_EQ(0, channel->Subscribe(&consumer, 0));
  EXPECT_EQ(1, channel->GetDeliveryMode(&consumer));
  EXPECT_EQ(0, channel->Subscribe(nullptr, 1));
  EXPECT_EQ(1, registry->SetDeliveryMode(kBase + 1, &consumer, 0));
  EXPECT_EQ(0, registry->GetDeliveryMode(kBase + 1, &consumer));
  EXPECT_EQ(1, channel->Unsubscribe(&consumer, nullptr));
  EXPECT_EQ(0, channel->Unsubscribe(&consumer, nullptr));
  EXPECT_EQ(0, channel->SetDeliveryMode(&consumer, 1));
  // This was the only reference, so the registry no longer finds the channel.
  channel->Release();
  EXPECT_EQ(nullptr, registry->FindChannel(kBase + 1));
}

TEST(NvxEventChannelsTest, QueuedEventsArriveByRequiredActionThenFiringOrder) {
  INvxEventChannels* registry = NvxGetINvxEventChannels();
  Consumer queued, immediate;
  INvxEventChannel* channel = registry->OpenChannelAndSubscribe(kBase + 2, &queued, 0);
  ASSERT_NE(nullptr, channel);
  EXPECT_EQ(nullptr, registry->OpenChannelAndSubscribe(kBase + 2, &queued, 0)) << "already subscribed";
  EXPECT_EQ(1, registry->Subscribe(kBase + 2, &immediate, 1));
  Supplier supplier;
  int deleted = 0;
  struct Fired {
    int action;
    const char* name;
  };
  for (const Fired fired : {Fired{2, "two"}, Fired{1, "one"}, Fired{2, "two-b"}, Fired{1, "one-b"}}) {
    auto* event = new CountedEvent(fired.action, fired.name, &deleted);
    EXPECT_EQ(0, registry->FireEvent(kBase + 2, event, &supplier));
    EXPECT_EQ(&supplier, event->EventSupplier());
    // The other reference is the test's own. The immediate consumer has already been served and
    // holds none.
    EXPECT_EQ(2, event->References()) << "the queue holds one reference";
    event->Release();
  }
  EXPECT_EQ((std::vector<std::string>{"two", "one", "two-b", "one-b"}), immediate.received);
  EXPECT_TRUE(queued.received.empty());
  EXPECT_EQ(0, deleted);
  EXPECT_EQ(4, channel->DeliverPending(&queued));
  // Lower actions come first, and events with the same action keep the order in which they were
  // fired: two, one, two-b, one-b becomes one, one-b, two, two-b.
  EXPECT_EQ((std::vector<std::string>{"one", "one-b", "two", "two-b"}), queued.received);
  EXPECT_EQ(std::vector<std::uint64_t>(4, kBase + 2), queued.channels);
  EXPECT_EQ(4, deleted) << "each delivered event gave its reference back";
  EXPECT_EQ(-1, channel->DeliverPending(&queued)) << "no queue any more";
  EXPECT_EQ(-1, channel->FireEvent(nullptr, &supplier));
  int stray = 0;
  auto* event = new CountedEvent(0, "x", &stray);
  // A refused event is not taken over, so the test still owns its single reference and the Release
  // below deletes it.
  EXPECT_EQ(-1, channel->FireEvent(event, nullptr));
  EXPECT_EQ(0, registry->FireEvent(kBase + 99, event, &supplier)) << "no channel with that id: nothing happens";
  event->Release();
  EXPECT_EQ(1, stray);
  channel->Release();
}

TEST(NvxEventChannelsTest, DiscardFromInsideDeliveryStopsTheQueue) {
  INvxEventChannels* registry = NvxGetINvxEventChannels();
  Consumer consumer;
  INvxEventChannel* channel = registry->OpenChannelAndSubscribe(kBase + 3, &consumer, 0);
  Supplier supplier;
  int deleted = 0;
  for (const char* name : {"a", "b", "c"}) {
    auto* event = new CountedEvent(0, name, &deleted);
    channel->FireEvent(event, &supplier);
    event->Release();
  }
  int discarded = -5;
  // The event being delivered has already left the queue, so the discard made during a counts b
  // and c alone, and DeliverPending answers 1.
  consumer.onEvent = [&](INvxEvent*) { discarded = channel->DiscardPending(&consumer); };
  EXPECT_EQ(1, channel->DeliverPending(&consumer));
  EXPECT_EQ((std::vector<std::string>{"a"}), consumer.received);
  EXPECT_EQ(2, discarded) << "b and c wait to be discarded";
  // The third deletion is a itself, released after its delivery.
  EXPECT_EQ(3, deleted) << "the discarded events were released";
  EXPECT_EQ(-1, channel->DeliverPending(&consumer));
  // With no queue left a discard answers 0, whereas DeliverPending answers -1 in the same state.
  EXPECT_EQ(0, channel->DiscardPending(&consumer)) << "nothing queued";
  EXPECT_EQ(-1, channel->DiscardPending(nullptr));
  channel->Release();
}

TEST(NvxEventChannelsTest, ReferencesKeepAChannelUntilTheLastRelease) {
  INvxEventChannels* registry = NvxGetINvxEventChannels();
  INvxEventChannel* first = registry->OpenChannel(kBase + 4);
  INvxEventChannel* second = registry->OpenChannel(kBase + 4);
  EXPECT_EQ(first, second);
  EXPECT_EQ(kBase + 4, first->GetChannelId());
  first->Release();
  // FindChannel adds a reference too, so its result needs a Release of its own, just like the two
  // opens.
  INvxEventChannel* found = registry->FindChannel(kBase + 4);
  EXPECT_EQ(first, found);
  found->Release();
  second->Release();
  EXPECT_EQ(nullptr, registry->FindChannel(kBase + 4));
}

TEST(NvxEventChannelsTest, AChannelGoingReleasesTheEventsStillQueued) {
  INvxEventChannels* registry = NvxGetINvxEventChannels();
  Consumer consumer;
  INvxEventChannel* channel = registry->OpenChannelAndSubscribe(kBase + 5, &consumer, 0);
  Supplier supplier;
  int deleted = 0;
  auto* event = new CountedEvent(0, "kept", &deleted);
  channel->FireEvent(event, &supplier);
  event->Release();
  EXPECT_EQ(0, deleted);
  // The consumer is still subscribed and has not asked for its event. Dropping the last channel
  // reference deletes the event without delivering it.
  channel->Release();
  EXPECT_EQ(1, deleted);
}

TEST(NvxEventChannelsTest, AThrowingConsumerIsUnsubscribedAndTheChannelOutlivesTheDelivery) {
  INvxEventChannels* registry = NvxGetINvxEventChannels();
  // Consumers are delivered in ascending address order: the thrower comes first, and its
  // automatic release drops the channel's only reference while the channel still has the
  // next consumer to deliver to.
  Consumer consumers[2];
  // Elements of an array lie at ascending addresses, which two separate local variables would not
  // promise.
  Consumer& thrower = consumers[0];
  Consumer& after = consumers[1];
  INvxEventChannel* channel = registry->OpenChannelAndSubscribe(kBase + 6, &thrower, 1);
  channel->Subscribe(&after, 1);
  thrower.onEvent = [](INvxEvent*) { throw std::runtime_error("consumer failed"); };
  Supplier supplier;
  int deleted = 0;
  auto* event = new CountedEvent(0, "e", &deleted);
  EXPECT_EQ(0, channel->FireEvent(event, &supplier));
  EXPECT_EQ(1u, thrower.received.size());
  EXPECT_EQ(1u, after.received.size()) << "delivery went on after the failure";
  // The test makes no Release here, because the automatic one already used up the reference from
  // opening. The channel pointer must not be used after FireEvent.
  EXPECT_EQ(nullptr, registry->FindChannel(kBase + 6)) << "the released channel went after its delivery";
  event->Release();
  EXPECT_EQ(1, deleted);

  // Queued: the failure during DeliverPending unsubscribes and ends the queue's delivery.
  Consumer queued;
  INvxEventChannel* again = registry->OpenChannelAndSubscribe(kBase + 7, &queued, 0);
  // Without this extra reference the automatic release would end the channel, and the calls on it
  // after the failure would use a deleted object.
  EXPECT_EQ(again, registry->OpenChannel(kBase + 7)) << "a second reference for the test";
  for (const char* name : {"q1", "q2"}) {
    auto* e = new CountedEvent(0, name, &deleted);
    again->FireEvent(e, &supplier);
    e->Release();
  }
  queued.onEvent = [](INvxEvent*) { throw std::runtime_error("consumer failed"); };
  // The delivery that threw is counted as well.
  EXPECT_EQ(1, again->DeliverPending(&queued));
  // The counter still holds 1 from the first event, and q1 and q2 bring it to 3.
  EXPECT_EQ(3, deleted) << "the second queued event was released, not delivered";
  EXPECT_EQ(0, again->GetDeliveryMode(&queued)) << "unsubscribed";
  again->Release();
  EXPECT_EQ(nullptr, registry->FindChannel(kBase + 7));
}

TEST(NvxEventChannelsTest, UnsubscribingASupplierClearsItFromQueuedEventsAndAGoneSupplierIsNull) {
  INvxEventChannels* registry = NvxGetINvxEventChannels();
  Consumer stays, leaves;
  // The queueing consumer is there to keep the event waiting in the channel, so that Unsubscribe
  // has a queued event to clear.
  INvxEventChannel* channel = registry->OpenChannelAndSubscribe(kBase + 8, &stays, 0);
  channel->Subscribe(&leaves, 1);
  Supplier supplier;
  int deleted = 0;
  auto* event = new CountedEvent(0, "e", &deleted);
  channel->FireEvent(event, &supplier);
  EXPECT_EQ(&supplier, event->EventSupplier());
  supplier.gone = true;
  EXPECT_EQ(nullptr, event->EventSupplier());
  // The supplier answers normally again, so its check cannot be what makes the later result null.
  supplier.gone = false;
  // The second argument names the supplier to be cleared from queued events, including those that
  // wait for other consumers.
  EXPECT_EQ(1, channel->Unsubscribe(&leaves, &supplier));
  EXPECT_EQ(nullptr, event->EventSupplier()) << "the queued event forgot the supplier";
  event->Release();
  channel->Release();
  EXPECT_EQ(1, deleted);
}

}  // namespace
