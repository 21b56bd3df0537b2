/*
 * Gives each test a fresh view and records what reaches it. SetUp builds the panel and its log on
 * top of the system services, and TearDown takes them down in the opposite order. Mouse turns view
 * points into screen points, and Log hands over the lines gathered since its last call.
 */
#include "tests/reader/views/PageControlFixture.h"

#include "reader/ReaderEvents.h"
#include "reader/views/BookViewEvents.h"
#include "platform/headless/HeadlessResources.h"

bool ViewLog::Handle(EventType type, Event* payload, CommandTarget&)
{
    if (type == EventCommand) {
        CommandEvent* command = AsCommandEvent(payload);
        lines.push_back("command " + std::to_string(command ? command->id : -1));
        return true;
    }
    if (type == EventUpdateCommand) {
        // Every command asked about is enabled, so a control's state never hinges on a real view.
        if (CommandEvent* command = AsCommandEvent(payload))
            command->enabled = true;
        return true;
    }
    if (type == EventGoToPage) {
        const int page = payload ? static_cast<PageIndexEvent*>(payload)->page : -1;
        lines.push_back("go to " + std::to_string(page));
        if (onGoToPage)
            onGoToPage(page);
        return true;
    }
    if (type == EventSliderHoverTimer || type == EventBatteryTimer) {
        lines.push_back("tick " + std::to_string(type));
        return true;
    }
    return false;
}

void PageControlTest::SetUp()
{
    UiTest::SetUp();
    HeadlessResetResources();
    SystemServices::Create();
    view.reset(new TestPanel(1, nullptr));
    view->SetBounds(Rect(kViewX, kViewY, 640, 480));
    log = new ViewLog();
    view->AddHandler(log, true);
}

void PageControlTest::TearDown()
{
    // The view goes first, while the services still exist, and takes the log with it.
    view.reset();
    SystemServices::Destroy();
    HeadlessResetResources();
    UiTest::TearDown();
}

bool PageControlTest::Mouse(int phase, int x, int y, int button)
{
    MouseEvent event(phase, button, Point(kViewX + x, kViewY + y), 0);
    return view->HandleEvent(EventMouse, &event);
}

std::vector<std::string> PageControlTest::Log()
{
    std::vector<std::string> lines;
    lines.swap(log->lines);
    return lines;
}
