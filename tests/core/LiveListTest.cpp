/*
 * Checks LiveList, a list of pointers that may be changed while it is being walked. Removing an
 * item during a walk leaves a hole that is closed only when the outermost walk ends, and items
 * added meanwhile wait for the next walk. Each item stores its own slot in the list, so the tests
 * often remove items after others have moved, to show that the slots were renumbered.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/LiveList.h"
#include "platform/core/StaticState.h"

// Outside the unnamed namespace, so that the friend below is the engine's LiveList.
struct LiveListItem {
    explicit LiveListItem(std::string n, int k = 0) : name(std::move(n)), key(k) {}
    std::string name;
    int key;

private:
    template <class> friend class LiveList;
    // Written by the list through the friendship above; -1 is the value for an item that is in no
    // list.
    int liveSlot_ = -1;
};

namespace {
using Item = LiveListItem;
using Names = std::vector<std::string>;

Names NamesOf(LiveList<Item>& list) {
    Names out;
    for (Item* item : list.items())
        out.push_back(item->name);
    return out;
}

// Strictly less, so equal keys never go before each other: for two items with key 2 this is false,
// and the later one lands behind the earlier.
bool KeyBefore(const Item* mine, const Item* other) {
    return mine->key < other->key;
}
} // namespace

TEST(LiveListTest, WalkSkipsItemsRemovedOnTheWayAndLeavesNewOnesForTheNextWalk) {
    Item a("a"), b("b"), c("c"), d("d"), e("e");
    LiveList<Item> list;
    for (Item* item : {&a, &b, &c, &d})
        list.Add(item);
    Names visited;
    // At a, b is removed before its turn and e joins the end; at c, a leaves and rejoins behind e.
    // The walk therefore sees a, c, d and leaves c, d, e, a.
    list.ForEach([&](Item& item) {
        visited.push_back(item.name);
        if (&item == &a) {
            list.Remove(&b);
            list.Add(&e);
        }
        if (&item == &c) {
            // Gone and back within one walk: it waits at the end like any newcomer.
            list.Remove(&a);
            list.Add(&a);
        }
    });
    EXPECT_EQ(visited, (Names{"a", "c", "d"}));
    EXPECT_EQ(NamesOf(list), (Names{"c", "d", "e", "a"}));

    visited.clear();
    list.ForEach([&](Item& item) { visited.push_back(item.name); });
    EXPECT_EQ(visited, (Names{"c", "d", "e", "a"}));
}

TEST(LiveListTest, NestedWalkKeepsHolesOpenUntilTheOuterWalkEnds) {
    Item a("a"), b("b"), c("c");
    LiveList<Item> list;
    for (Item* item : {&a, &b, &c})
        list.Add(item);
    Names outer, inner;
    list.ForEach([&](Item& item) {
        outer.push_back(item.name);
        // The nested walk starts only while the outer one is at b, with a already visited.
        if (&item != &b) return;
        // Closing the hole before b now would shift c under the outer walk's feet.
        list.ForEach([&](Item& nested) {
            inner.push_back(nested.name);
            if (&nested == &a) list.Remove(&a);
        });
    });
    // The nested walk still sees a, since a is removed during its own visit.
    EXPECT_EQ(inner, (Names{"a", "b", "c"}));
    EXPECT_EQ(outer, (Names{"a", "b", "c"}));
    EXPECT_EQ(NamesOf(list), (Names{"b", "c"}));
}

TEST(LiveListTest, AddRemoveAndClearKeepEachItemAtMostOnce) {
    Item a("a"), b("b"), c("c");
    LiveList<Item> list;
    list.Add(&a);
    // Adding an item already in the list changes nothing.
    list.Add(&a);
    // Removing an item that is not in the list is allowed, here before its first Add and below a
    // second time in a row.
    list.Remove(&b);
    list.Add(&b);
    list.Add(&c);
    list.Remove(&b);
    list.Remove(&b);
    EXPECT_EQ(NamesOf(list), (Names{"a", "c"}));

    // Slots stay right after holes close: removing the last one still finds it.
    list.Remove(&c);
    EXPECT_EQ(NamesOf(list), (Names{"a"}));

    list.Clear();
    EXPECT_TRUE(list.items().empty());
    // Clear must also reset the slot stored in a, or this Add would take it for an item still
    // listed.
    list.Add(&a);
    EXPECT_EQ(NamesOf(list), (Names{"a"}));
}

TEST(LiveListTest, InsertKeepsKeyOrderAndArrivalOrderWithinAKey) {
    Item one("one", 1), two("two", 2), twoAgain("twoAgain", 2), zero("zero", 0), gone("gone", 1);
    LiveList<Item> list;
    list.Insert(&two, KeyBefore);
    // Goes in ahead of two and is removed again, so the later inserts work on a list whose slots
    // have already shifted once.
    list.Insert(&gone, KeyBefore);
    list.Remove(&gone);
    list.Insert(&one, KeyBefore);
    list.Insert(&twoAgain, KeyBefore);
    list.Insert(&zero, KeyBefore);
    // A repeated Insert is ignored, just like a repeated Add.
    list.Insert(&zero, KeyBefore);
    EXPECT_EQ(NamesOf(list), (Names{"zero", "one", "two", "twoAgain"}));

    // Every slot moved by an insert is renumbered: each one is removed exactly.
    list.Remove(&two);
    list.Remove(&zero);
    EXPECT_EQ(NamesOf(list), (Names{"one", "twoAgain"}));
}

TEST(LiveListTest, TheSharedListEmptiesWithTheEngineStatics) {
    Item a("a");
    LiveList<Item>& shared = LiveList<Item>::Get();
    shared.Add(&a);
    StaticState::ResetAll();
    EXPECT_TRUE(shared.items().empty());
    shared.Add(&a);
    EXPECT_EQ(NamesOf(shared), (Names{"a"})) << "the reset forgets the item's slot too";
    // The shared list outlives the local item, so it must not be left holding a pointer to it.
    shared.Clear();
}
