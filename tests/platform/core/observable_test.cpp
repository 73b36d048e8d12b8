/*
 * Checks Observable and its Subscription handles. Observers subscribe to every key or to one key,
 * and announce calls them in subscription order. A handle ends its subscription when it is
 * cancelled, assigned over or destroyed, and it keeps working when the observed object dies first.
 * Copying an object never copies its observers.
 */
#include "platform/core/observable.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace ch {
namespace {

struct Watched : Observable {};

TEST(Observable, DeliversAllKeysOrOneKeyInSubscriptionOrder)
{
    Watched item;
    std::vector<std::string> log;
    auto all = item.observe([&](Observable& o, const std::string& key) {
        EXPECT_EQ(&o, &item);
        log.push_back("all:" + key);
    });
    // This observer is subscribed second, so it runs after the catch-all even for its own key;
    // order follows subscription, not how specific the key is.
    auto name = item.observe("getName", [&](Observable&, const std::string& key) { log.push_back("name:" + key); });

    item.announce("getName");
    item.announce("getBalance");
    EXPECT_EQ(log, (std::vector<std::string>{"all:getName", "name:getName", "all:getBalance"}));

    name.cancel();
    EXPECT_FALSE(name.active());
    item.announce("getName");
    EXPECT_EQ(log.back(), "all:getName");
    // Cancelling removes the entry, not just silences it, so only the catch-all is counted.
    EXPECT_EQ(item.observerCount(), 1u);
}

TEST(Observable, UnsubscribingDuringDeliveryStopsLaterObservers)
{
    Watched item;
    std::vector<int> calls;
    Subscription second;
    Subscription late;
    auto first = item.observe([&](Observable& o, const std::string&) {
        calls.push_back(1);
        // Cancelling an observer that has not run yet in this delivery skips it in the same
        // announcement, so the first round logs only 1.
        second.cancel();
        // Joins from the next announcement on.
        if (!late.active())
            late = o.observe([&](Observable&, const std::string&) { calls.push_back(3); });
    });
    second = item.observe([&](Observable&, const std::string&) { calls.push_back(2); });

    item.announce("k");
    EXPECT_EQ(calls, (std::vector<int>{1}));
    item.announce("k");
    // In the second round 2 is gone and 3, added during the first round, now runs; late is already
    // active, so no second copy is added.
    EXPECT_EQ(calls, (std::vector<int>{1, 1, 3}));
}

TEST(Observable, EitherSideMayDieFirst)
{
    // The object dies first: the handle is destroyed afterwards (ASan checks).
    Subscription handle;
    {
        Watched item;
        handle = item.observe([](Observable&, const std::string&) {});
    }
    // The object is already gone, so dropping the old handle here must not touch it.
    handle = Subscription();

    // The object dies inside a handler: no later observer sees a dead object.
    auto owned = std::make_shared<Watched>();
    int laterCalls = 0;
    // This resets the only owner, so the object is destroyed in the middle of announce.
    auto killer = owned->observe([&](Observable&, const std::string&) { owned.reset(); });
    auto later = owned->observe([&](Observable&, const std::string&) { ++laterCalls; });
    owned->announce("k");
    EXPECT_EQ(owned, nullptr);
    EXPECT_EQ(laterCalls, 0);

    // Moving a handle keeps the subscription; assigning over one ends it.
    Watched item;
    int calls = 0;
    Subscription a = item.observe([&](Observable&, const std::string&) { ++calls; });
    Subscription b = std::move(a);
    item.announce("k");
    // Assigning over b ends the subscription moved into it, so calls stays 1 and one observer
    // remains.
    b = item.observe([](Observable&, const std::string&) {});
    item.announce("k");
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(item.observerCount(), 1u);
}

TEST(Observable, CopyStartsWithoutObservers)
{
    Watched item;
    int calls = 0;
    auto handle = item.observe([&](Observable&, const std::string&) { ++calls; });
    // Copy construction and copy assignment both leave the copy with no observers, while the
    // original keeps its own.
    Watched copy = item;
    copy.announce("k");
    EXPECT_EQ(calls, 0);
    copy = item;
    EXPECT_EQ(copy.observerCount(), 0u);
    item.announce("k");
    EXPECT_EQ(calls, 1);
}

} // namespace
} // namespace ch
