/*
 * Pins down the order and timing of engine messages: Awake, OnEnable, Start, the frame handlers,
 * OnDisable and OnDestroy. Recorder components write "label.Handler" entries to a log shared by
 * the test, which runs frames and compares the whole sequence, clearing the log between steps.
 * Further tests cover delayed and component-only destruction, lookup of active objects, and which
 * behaviours get contact messages and named events.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "Recorder.h"
#include "platform/core/ConstructionScope.h"
#include "platform/core/ContactDispatch.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

using Log = std::vector<std::string>;

class LifecycleTest : public EngineFixture {
protected:
    // The log and label are set only after AddComponent, so a test that wants Awake and OnEnable
    // recorded must call this inside a ConstructionScope, which holds them back until it closes.
    Recorder* Make(const std::string& label, GameObject* parent = nullptr) {
        GameObject* go = GameObject::Create(label, parent);
        Recorder* r = go->AddComponent<Recorder>();
        r->log = &log;
        r->label = label;
        return r;
    }
    Log log;
};

TEST_F(LifecycleTest, HandlersRunInFrameOrderAndStartOnlyOnce) {
    {
        ConstructionScope scope;
        Make("a");
    }
    EXPECT_EQ(log, (Log{"a.Awake", "a.OnEnable"}));
    log.clear();
    RunFrames(2);
    // Two frames give one Start and two rounds of the frame handlers. Start comes before even the
    // first FixedUpdate.
    EXPECT_EQ(log, (Log{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate", "a.FixedUpdate", "a.Update",
                        "a.LateUpdate"}));
}

TEST_F(LifecycleTest, ConstructionScopeDefersAwakeUntilEditorValuesAreSet) {
    int seen = -1;
    struct Reader : Behaviour {
        int value = 0;
        int* seen = nullptr;
        // Dereferences the pointer, which is null until the test sets it, so an Awake run straight
        // from AddComponent would fail here.
        void Awake() override { *seen = value; }
    };
    {
        ConstructionScope scope;
        auto* r = GameObject::Create("x")->AddComponent<Reader>();
        r->seen = &seen;
        r->value = 42;
        EXPECT_EQ(seen, -1);
    }
    EXPECT_EQ(seen, 42);
}

TEST_F(LifecycleTest, InactiveObjectAwakesOnFirstActivationAndStartsBeforeItsFirstFrame) {
    Recorder* r = nullptr;
    {
        ConstructionScope scope;
        r = Make("a");
        // Switched off before the scope closes, so the held-back Awake does not run then either.
        r->gameObject()->SetActive(false);
    }
    RunFrames(1);
    EXPECT_TRUE(log.empty());
    r->gameObject()->SetActive(true);
    EXPECT_EQ(log, (Log{"a.Awake", "a.OnEnable"}));
    RunFrames(1);
    // Entries 0 and 1 are the Awake and OnEnable from the activation above, so Start is the first
    // thing the new frame adds.
    EXPECT_EQ(log[2], "a.Start");
}

TEST_F(LifecycleTest, DisabledBehaviourStartsWhenFirstEnabledAndSkipsFrameHandlers) {
    Recorder* r = Make("a");
    // Disabled before any frame has run, so Start is still owed; it comes once, after the OnEnable
    // below.
    r->SetEnabled(false);
    log.clear();
    RunFrames(2);
    EXPECT_TRUE(log.empty());
    log.clear();
    r->SetEnabled(true);
    RunFrames(1);
    EXPECT_EQ(log, (Log{"a.OnEnable", "a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, ParentDeactivationDisablesChildrenAndReactivationEnablesThem) {
    Recorder* parent = Make("p");
    Make("c", parent->gameObject());
    RunFrames(1);
    log.clear();
    parent->gameObject()->SetActive(false);
    EXPECT_EQ(log, (Log{"p.OnDisable", "c.OnDisable"}));
    RunFrames(1);
    // Still the two OnDisable entries: a frame adds nothing for an inactive parent or its child.
    EXPECT_EQ(log.size(), 2u);
    log.clear();
    parent->gameObject()->SetActive(true);
    EXPECT_EQ(log, (Log{"p.OnEnable", "c.OnEnable"}));
}

TEST_F(LifecycleTest, DestroyTakesEffectAtEndOfFrameAndHandlesReadEmpty) {
    Recorder* r = Make("a");
    // These handles test false once their target is destroyed, whereas the raw pointer r would
    // dangle after the frame.
    Ref<GameObject> obj(r->gameObject());
    Ref<Recorder> comp(r);
    RunFrames(1);
    Object::Destroy(r->gameObject());
    // Destroy has only scheduled the removal, so the object is still there until the frame ends.
    EXPECT_TRUE(obj);
    log.clear();
    RunFrames(1);
    // The object still gets its whole last frame.
    EXPECT_EQ(log, (Log{"a.FixedUpdate", "a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
    EXPECT_FALSE(obj);
    EXPECT_FALSE(comp);
    EXPECT_EQ(GameObject::Find("a"), nullptr);
}

TEST_F(LifecycleTest, DelayedDestroyWaitsGameTime) {
    Recorder* parent = Make("p");
    Make("child", parent->gameObject());
    Ref<GameObject> child(GameObject::Find("child"));
    Object::Destroy(parent->gameObject(), 0.1f);
    // The 0.1 second delay runs out between the fourth and the sixth frame, so the child is
    // checked on either side of it.
    RunFrames(4);
    EXPECT_TRUE(child);
    RunFrames(2);
    EXPECT_FALSE(child) << "children go with their parent";
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesTheObject) {
    Recorder* r = Make("a");
    Ref<Recorder> comp(r);
    Object::Destroy(r);
    RunFrames(1);
    EXPECT_FALSE(comp);
    ASSERT_NE(GameObject::Find("a"), nullptr);
    EXPECT_EQ(GameObject::Find("a")->GetComponent<Recorder>(), nullptr);
}

TEST_F(LifecycleTest, FindSeesActiveObjectsOnly) {
    GameObject* a = GameObject::Create("a");
    a->tag = "Enemy";
    GameObject* b = GameObject::Create("b");
    b->tag = "Enemy";
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Enemy").size(), 2u);
    b->SetActive(false);
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Enemy").size(), 1u);
    // With b inactive, a is the only tagged object left to find, although both still carry the
    // tag.
    EXPECT_EQ(GameObject::FindWithTag("Enemy"), a);
    EXPECT_EQ(GameObject::Find("b"), nullptr);
}

TEST_F(LifecycleTest, ContactMessagesReachDisabledBehavioursButNotInactiveObjects) {
    Recorder* body = Make("body");
    Recorder* part = Make("part", body->gameObject());
    // Only the behaviour is disabled; its object stays active, and that is what decides whether a
    // message arrives.
    part->SetEnabled(false);
    std::vector<std::string> told;
    auto send = [&](Behaviour& b) { told.push_back(b.name()); };
    // The collider's object is told first, then the body's.
    ContactDispatch::ToReceivers(*part->gameObject(), body->gameObject(), send);
    EXPECT_EQ(told, (std::vector<std::string>{"part", "body"}));
    told.clear();
    ContactDispatch::ToReceivers(*body->gameObject(), body->gameObject(), send);
    EXPECT_EQ(told, (std::vector<std::string>{"body"}))
        << "one message when collider and body share an object";
    told.clear();
    // The part is a child of the body, so this makes both receivers inactive at once.
    body->gameObject()->SetActive(false);
    ContactDispatch::ToReceivers(*part->gameObject(), body->gameObject(), send);
    EXPECT_TRUE(told.empty());
}

TEST_F(LifecycleTest, HandlerRegistryCallsLiveOwnersOnly) {
    Recorder* r = Make("a");
    int calls = 0;
    r->RegisterHandler("sprint", [&] { ++calls; });
    EXPECT_TRUE(r->gameObject()->SendEvent("sprint"));
    EXPECT_FALSE(r->gameObject()->SendEvent("nothing"));
    Object::Destroy(r);
    RunFrames(1);
    // The object survives without its recorder, so the event finds no live owner: SendEvent
    // returns false and the count stays at 1.
    EXPECT_FALSE(GameObject::Find("a")->SendEvent("sprint"));
    EXPECT_EQ(calls, 1);
}
