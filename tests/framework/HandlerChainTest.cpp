/*
 * Checks the order in which a HandlerChain asks its handlers, and that a walk survives handlers
 * which change or delete the chain from inside. The newest handler is asked first, then older
 * ones, then the parent, until one answers true; each is also given a continuation that runs the
 * rest on demand. A command must first be enabled by an update walk over the same handlers. Probes
 * write to a log owned by the test, which shows who was asked and in what order. The posted event
 * tests add a queue and count payload deletions.
 */
#include "framework/HandlerChain.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/Event.h"
#include "framework/EventHandler.h"
#include "tests/framework/TransferTestPlatform.h"

namespace {

using Log = std::vector<std::string>;

// Logs "name:type" for every event it is asked, then runs its action (if any),
// whose answer is the handler's answer; without an action it answers `answer`.
class Probe : public EventHandler {
public:
    using Action = std::function<bool(EventType, Event*, CommandTarget&)>;

    // The default answer false lets the walk go on. The log is held by reference, so it has to
    // outlive the probe.
    Probe(std::string name, Log& log, bool answer = false) : m_name(std::move(name)), m_log(log), m_answer(answer) {}
    ~Probe() override
    {
        if (m_deleted)
            *m_deleted = true;
    }

    bool Handle(EventType type, Event* payload, CommandTarget& continuation) override
    {
        // Logged before the action runs, because an action may delete this probe; after it
        // returns, no member is touched.
        m_log.push_back(m_name + ":" + std::to_string(type));
        if (m_action)
            return m_action(type, payload, continuation);
        return m_answer;
    }

    Action m_action;
    // If set, the flag must outlive the probe, as the destructor writes to it.
    bool* m_deleted = nullptr;

private:
    std::string m_name;
    Log& m_log;
    bool m_answer;
};

// Enables (or disables) one command id when asked EventUpdateCommand and answers
// EventCommand for it.
class CommandProbe : public EventHandler {
public:
    CommandProbe(std::string name, Log& log, int id, bool enable) : m_name(std::move(name)), m_log(log), m_id(id), m_enable(enable) {}

    bool Handle(EventType type, Event* payload, CommandTarget&) override
    {
        // An event without a command payload, or with another id, is passed on without a log
        // entry. Tests use the id -1 for a probe that knows no command.
        CommandEvent* command = AsCommandEvent(payload);
        if (!command || command->id != m_id)
            return false;
        if (type == EventUpdateCommand) {
            m_log.push_back(m_name + ":update");
            // Disabling is an answer too: true ends the update walk, so no older handler can
            // enable the command after all.
            command->enabled = m_enable;
            return true;
        }
        if (type == EventCommand) {
            m_log.push_back(m_name + ":run");
            return true;
        }
        return false;
    }

private:
    std::string m_name;
    Log& m_log;
    int m_id;
    bool m_enable;
};

// Neither the update nor the command event, so it walks the handlers directly, even with a null
// payload. It appears in the logs as 60.
constexpr EventType kSomeEvent = 60;

TEST(HandlerChainTest, NewestHandlerFirstThenOlderThenParent)
{
    Log log;
    HandlerChain parent(nullptr);
    Probe p("P", log);
    parent.AddHandler(&p, false);
    HandlerChain chain(&parent);
    Probe a("A", log), b("B", log);
    chain.AddHandler(&a, false);
    chain.AddHandler(&b, false);

    EXPECT_FALSE(chain.HandleEvent(kSomeEvent, nullptr));
    EXPECT_EQ(log, (Log{"B:60", "A:60", "P:60"}));
}

TEST(HandlerChainTest, TrueAnswerEndsTheWalk)
{
    Log log;
    HandlerChain parent(nullptr);
    Probe p("P", log);
    parent.AddHandler(&p, false);
    HandlerChain chain(&parent);
    // B is newest and answers true, so neither A nor the parent may be asked.
    Probe a("A", log), b("B", log, true);
    chain.AddHandler(&a, false);
    chain.AddHandler(&b, false);

    EXPECT_TRUE(chain.HandleEvent(kSomeEvent, nullptr));
    EXPECT_EQ(log, (Log{"B:60"}));
}

TEST(HandlerChainTest, CommandRunsOnlyWhenTheUpdateWalkEnablesIt)
{
    constexpr int kId = 126;
    struct Case {
        const char* name;
        bool childKnows;      // the chain's handler knows the id
        bool childEnables;
        bool parentKnows;     // the parent's handler knows the id
        bool parentEnables;
        bool expectHandled;
        Log expectLog;
    };
    // When the child disables the command, the result is still true: that is the answer of the
    // update walk, and no run follows. When the parent enables it, the chain's update walk passes
    // C and reaches P, the first P:update. The command event then passes C as well and enters the
    // parent, which checks again, the second P:update, before P:run.
    const Case cases[] = {
        {"nobody answers the update", false, false, false, false, false, {}},
        {"child enables and runs", true, true, false, false, true, {"C:update", "C:run"}},
        {"child disables", true, false, false, false, true, {"C:update"}},
        // The parent's handler is reached only through the parent chain, whose own
        // update walk runs again from there.
        {"parent enables and runs", false, false, true, true, true, {"P:update", "P:update", "P:run"}},
        {"parent disables", false, false, true, false, true, {"P:update"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Log log;
        HandlerChain parent(nullptr);
        CommandProbe p("P", log, c.parentKnows ? kId : -1, c.parentEnables);
        parent.AddHandler(&p, false);
        HandlerChain chain(&parent);
        CommandProbe child("C", log, c.childKnows ? kId : -1, c.childEnables);
        chain.AddHandler(&child, false);

        EXPECT_EQ(chain.FireAction(kId), c.expectHandled);
        EXPECT_EQ(log, c.expectLog);
    }
}

TEST(HandlerChainTest, UpdateWalkAnswerIsWhatFireActionAnswersForADisabledCommand)
{
    Log log;
    HandlerChain chain(nullptr);
    Probe seesEverything("S", log);
    chain.AddHandler(&seesEverything, false);
    // Nobody enables 99: only the update walk runs, answering false.
    EXPECT_FALSE(chain.FireAction(99));
    // The 8 is the update event; a command event after it would have left a second entry.
    EXPECT_EQ(log, (Log{"S:8"}));
}

TEST(HandlerChainTest, CommandWithoutPayloadNeverRuns)
{
    Log log;
    HandlerChain chain(nullptr);
    // This probe would answer true to anything, so the false answers and the empty log show that
    // not even the update walk was started.
    Probe seesEverything("S", log, true);
    chain.AddHandler(&seesEverything, false);
    EXPECT_FALSE(chain.HandleEvent(EventCommand, nullptr));
    Event plain;  // a payload of the wrong kind has no id either
    EXPECT_FALSE(chain.HandleEvent(EventCommand, &plain));
    EXPECT_TRUE(log.empty());
}

TEST(HandlerChainTest, ContinuationRunsTheRestOnceBeforeTheCallerFinishes)
{
    Log log;
    HandlerChain parent(nullptr);
    Probe p("P", log);
    parent.AddHandler(&p, false);
    HandlerChain chain(&parent);
    Probe a("A", log), b("B", log);
    chain.AddHandler(&a, false);
    chain.AddHandler(&b, false);
    // The continuation asks A and then P before it returns, so both are logged ahead of B's own
    // line. Both decline, hence "rest false", but B's true is what the chain answers.
    b.m_action = [&](EventType type, Event* payload, CommandTarget& rest) {
        bool restAnswer = rest.HandleEvent(type, payload);
        log.push_back(restAnswer ? "B:rest true" : "B:rest false");
        return true;
    };

    EXPECT_TRUE(chain.HandleEvent(kSomeEvent, nullptr));
    EXPECT_EQ(log, (Log{"B:60", "A:60", "P:60", "B:rest false"}));
}

TEST(HandlerChainTest, RemovingAHandlerAddedTwiceRemovesOnlyTheNewerEntry)
{
    Log log;
    HandlerChain chain(nullptr);
    Probe a("A", log), b("B", log);
    chain.AddHandler(&a, false);
    chain.AddHandler(&b, false);
    chain.AddHandler(&a, false);
    // The entries are A, B, A with the newest first. Taking out the newest leaves B before A;
    // taking out the older would have left A before B.
    chain.RemoveHandler(&a);
    chain.HandleEvent(kSomeEvent, nullptr);
    EXPECT_EQ(log, (Log{"B:60", "A:60"}));

    Probe stranger("X", log);
    chain.RemoveHandler(&stranger);  // not in the chain: nothing happens
    log.clear();
    chain.HandleEvent(kSomeEvent, nullptr);
    EXPECT_EQ(log, (Log{"B:60", "A:60"}));
}

TEST(HandlerChainTest, DeletingTheChainDeletesOnlyOwnedHandlers)
{
    Log log;
    bool ownedDeleted = false, borrowedDeleted = false;
    Probe borrowed("B", log);
    borrowed.m_deleted = &borrowedDeleted;
    {
        // The inner scope ends the chain's life while both flags can still be read. The borrowed
        // probe is on the stack, so the chain must not delete it.
        HandlerChain chain(nullptr);
        Probe* owned = new Probe("O", log);
        owned->m_deleted = &ownedDeleted;
        chain.AddHandler(owned, true);
        chain.AddHandler(&borrowed, false);
    }
    EXPECT_TRUE(ownedDeleted);
    EXPECT_FALSE(borrowedDeleted);
    borrowed.m_deleted = nullptr;
}

// Windows and dialogs remove their handlers, or delete their whole chain, from
// inside their own event handling; the walk must carry on (or stop) without
// touching freed memory. Run under ASan to see the faults.
TEST(HandlerChainTest, OwnedHandlerRemovingItselfMidWalk)
{
    Log log;
    HandlerChain chain(nullptr);
    Probe a("A", log);
    chain.AddHandler(&a, false);
    Probe* self = new Probe("S", log);
    bool deleted = false;
    self->m_deleted = &deleted;
    chain.AddHandler(self, true);
    // The captures are stored inside the probe and go with it, so the removal has to be the last
    // thing that uses them. The walk must then find A without going through the deleted handler.
    self->m_action = [&chain, self](EventType, Event*, CommandTarget&) {
        chain.RemoveHandler(self);  // deletes the handler now running, like `delete this`
        return false;
    };

    EXPECT_FALSE(chain.HandleEvent(kSomeEvent, nullptr));
    EXPECT_TRUE(deleted);
    EXPECT_EQ(log, (Log{"S:60", "A:60"}));
    log.clear();
    // The second walk shows that the entry itself is gone too, not just the handler.
    chain.HandleEvent(kSomeEvent, nullptr);
    EXPECT_EQ(log, (Log{"A:60"}));
}

TEST(HandlerChainTest, HandlerRemovingTheNextHandlerMidWalk)
{
    Log log;
    HandlerChain chain(nullptr);
    Probe a("A", log);
    Probe* next = new Probe("N", log);
    Probe first("F", log);
    chain.AddHandler(&a, false);
    chain.AddHandler(next, true);
    chain.AddHandler(&first, false);
    // N is the one due next and is deleted here, so a walk that had already picked it would call
    // freed memory. The log has to go from F straight to A.
    first.m_action = [&chain, next](EventType, Event*, CommandTarget&) {
        chain.RemoveHandler(next);
        return false;
    };

    chain.HandleEvent(kSomeEvent, nullptr);
    EXPECT_EQ(log, (Log{"F:60", "A:60"}));
}

// Lets the rest of the walk run first, then logs; it keeps nothing in itself, so it
// may be deleted while the rest runs.
Log* s_afterRestLog = nullptr;

class LetRestRunFirst : public EventHandler {
public:
    bool Handle(EventType type, Event* payload, CommandTarget& rest) override
    {
        rest.HandleEvent(type, payload);
        s_afterRestLog->push_back("after rest");
        return true;
    }
};

TEST(HandlerChainTest, HandlerRemovedInsideItsOwnContinuation)
{
    Log log;
    s_afterRestLog = &log;
    HandlerChain chain(nullptr);
    Probe a("A", log);
    EventHandler* outer = new LetRestRunFirst;
    Probe* inner = new Probe("I", log);
    chain.AddHandler(&a, false);
    chain.AddHandler(inner, true);
    chain.AddHandler(outer, true);
    // I removes O (now waiting for the rest to finish) and then itself.
    inner->m_action = [&chain, inner, outer](EventType, Event*, CommandTarget&) {
        chain.RemoveHandler(outer);
        chain.RemoveHandler(inner);
        return false;
    };

    EXPECT_TRUE(chain.HandleEvent(kSomeEvent, nullptr));
    EXPECT_EQ(log, (Log{"I:60", "A:60", "after rest"}));
    log.clear();
    chain.HandleEvent(kSomeEvent, nullptr);
    EXPECT_EQ(log, (Log{"A:60"}));
}

TEST(HandlerChainTest, ChainDeletedByItsOwnHandlerStopsTheWalk)
{
    Log log;
    HandlerChain parent(nullptr);
    Probe p("P", log);
    parent.AddHandler(&p, false);
    HandlerChain* chain = new HandlerChain(&parent);
    Probe a("A", log);
    // Borrowed, not owned: the probe outlives the chain that its action deletes, so the captures
    // can still be used after the delete.
    Probe closer("C", log);
    chain->AddHandler(&a, false);
    chain->AddHandler(&closer, false);
    // Captured by reference, so the test's own pointer becomes null and no later line can reach
    // the deleted chain.
    closer.m_action = [&chain](EventType, Event*, CommandTarget&) {
        delete chain;  // the window closes and takes its chain with it
        chain = nullptr;
        return false;
    };

    EXPECT_FALSE(chain->HandleEvent(kSomeEvent, nullptr));
    EXPECT_EQ(chain, nullptr);
    // C answered false, which would normally lead on to A and then P. With the chain gone the walk
    // ends there, the parent included.
    EXPECT_EQ(log, (Log{"C:60"}));
}

TEST(HandlerChainTest, ChainDeletedInsideAContinuation)
{
    Log log;
    HandlerChain* chain = new HandlerChain(nullptr);
    Probe a("A", log);
    Probe closer("C", log);
    Probe outer("O", log);
    chain->AddHandler(&a, false);
    chain->AddHandler(&closer, false);
    chain->AddHandler(&outer, false);
    closer.m_action = [&chain](EventType, Event*, CommandTarget&) {
        delete chain;
        chain = nullptr;
        return false;
    };
    // The first call reaches C, which deletes the chain. The second call uses the same
    // continuation and must answer false without asking anyone.
    outer.m_action = [&log](EventType type, Event* payload, CommandTarget& rest) {
        rest.HandleEvent(type, payload);
        // The chain is gone: the continuation must answer without touching it.
        log.push_back(rest.HandleEvent(type, payload) ? "again true" : "again false");
        return false;
    };

    chain->HandleEvent(kSomeEvent, nullptr);
    // A is missing: the walk inside the continuation stopped when C deleted the chain.
    EXPECT_EQ(log, (Log{"O:60", "C:60", "again false"}));
}

TEST(HandlerChainTest, OwnedHandlerAddedToAContinuationIsDeletedAfterTheCall)
{
    Log log;
    HandlerChain chain(nullptr);
    Probe first("F", log);
    chain.AddHandler(&first, false);
    bool deleted = false;
    // The extra handler is added to the continuation, not to the chain, and nobody removes it.
    // Being owned, it has to be deleted along with the continuation; otherwise it would leak.
    first.m_action = [&](EventType, Event*, CommandTarget& rest) {
        Probe* extra = new Probe("E", log);
        extra->m_deleted = &deleted;
        rest.AddHandler(extra, true);
        return false;
    };
    chain.HandleEvent(kSomeEvent, nullptr);
    EXPECT_TRUE(deleted);
}

// A target that posts through the headless queue, as the application does
// through its peer.
class QueueTarget : public CommandTarget {
public:
    QueueTarget() = default;
    // Drops the events still waiting for this target, so that a later pump cannot deliver to a
    // destroyed object.
    ~QueueTarget() override { TestForgetTarget(this); }
    void AddHandler(EventHandler* handler, bool owned) override { m_chain.AddHandler(handler, owned); }
    void RemoveHandler(EventHandler* handler) override { m_chain.RemoveHandler(handler); }
    bool HandleEvent(EventType type, Event* payload) override { return m_chain.HandleEvent(type, payload); }
    // The priority is ignored: these tests do not depend on it.
    void PostEvent(EventType type, Event* payload, int) override { TestPostEvent(this, type, payload); }

private:
    HandlerChain m_chain{nullptr};
};

class CountedEvent : public Event {
public:
    // The counter is held by reference and has to outlive the event, which may be deleted as late
    // as the pump.
    explicit CountedEvent(int& deletions) : m_deletions(deletions) {}
    ~CountedEvent() override { ++m_deletions; }

private:
    int& m_deletions;
};

TEST(PostedEventTest, PayloadIsDeletedAfterDeliveryHandledOrNot)
{
    Log log;
    QueueTarget target;
    Probe ignores("I", log);
    target.AddHandler(&ignores, false);
    int deletions = 0;
    target.PostEvent(kSomeEvent, new CountedEvent(deletions), kPostNormal);
    // An event without payload is delivered and counted like the other, but adds no deletion: 2
    // delivered, 1 deleted.
    target.PostEvent(kSomeEvent + 1, nullptr, kPostNormal);
    EXPECT_TRUE(log.empty());  // nothing runs before the queue is pumped
    EXPECT_EQ(TestPumpEvents(), 2);
    EXPECT_EQ(log, (Log{"I:60", "I:61"}));
    EXPECT_EQ(deletions, 1);
    // The probe was declared after the target and is destroyed before it, so it is taken out first
    // and the chain is not left with a dangling pointer.
    target.RemoveHandler(&ignores);
}

TEST(PostedEventTest, PostedActionRunsWhenEnabled)
{
    Log log;
    QueueTarget target;
    CommandProbe knows("K", log, 42, true);
    target.AddHandler(&knows, false);
    // The queue only carries the command event. The update walk happens on delivery, so the
    // command is enabled or not by the state at that time.
    target.PostAction(42, kPostNormal);
    target.PostEvent(EventCommand, nullptr, kPostNormal);  // as PostAction does when out of memory
    // Both events count as delivered, but the one without a payload has no id and leaves nothing
    // in the log.
    EXPECT_EQ(TestPumpEvents(), 2);
    EXPECT_EQ(log, (Log{"K:update", "K:run"}));
    target.RemoveHandler(&knows);
}

TEST(PostedEventTest, EventsOfAVanishedTargetAreNeverDelivered)
{
    int deletions = 0;
    {
        QueueTarget target;
        target.PostEvent(kSomeEvent, new CountedEvent(deletions), kPostNormal);
    }
    // The payload is deleted with the target and does not wait for a pump, which then finds
    // nothing to deliver.
    EXPECT_EQ(deletions, 1);
    EXPECT_EQ(TestPumpEvents(), 0);
}

TEST(PostedEventTest, ChainPostDropsThePayload)
{
    int deletions = 0;
    HandlerChain chain(nullptr);
    // Posting hands the payload over. The chain does not queue it but deletes it at once, so the
    // count is 1 without any pump.
    chain.PostEvent(kSomeEvent, new CountedEvent(deletions), kPostNormal);
    EXPECT_EQ(deletions, 1);
}

}  // namespace
