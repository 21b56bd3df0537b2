#include "reader/ReaderProgram.h"

#include <new>

#include "foundation/Trace.h"
#include "framework/Event.h"
#include "reader/CommandLineOpener.h"
#include "reader/ReaderApp.h"
#include "reader/ReaderWiring.h"

ReaderProgram::ReaderProgram() = default;

ReaderProgram::~ReaderProgram()
{
    Finish();
}

bool ReaderProgram::Start(void* platformArguments, const String* commandLine)
{
    if (m_app)
        return true;
    m_wiring.reset(new (std::nothrow) ReaderWiring());
    if (!m_wiring)
        return false;
    m_app.reset(new (std::nothrow) ReaderApp(platformArguments, *m_wiring));
    if (!m_app) {
        m_wiring.reset();
        return false;
    }
    // The event owns the opener and deletes it with itself; nothing else may.
    CommandLineEvent line(new (std::nothrow) CommandLineOpener(commandLine, *m_app));
    m_app->HandleEvent(EventCommandLine, &line);
    TraceMark("command line");
    // Sent: the books of the last exit are queued now, ahead of the posted
    // command-line books.
    m_app->HandleEvent(EventStartup, nullptr);
    TraceMark("startup sent");
    return true;
}

ReaderShell* ReaderProgram::Shell() const
{
    return m_wiring.get();
}

int ReaderProgram::Run()
{
    return m_app ? m_app->Run() : 0;
}

void ReaderProgram::Finish()
{
    if (!m_app)
        return;
    m_app->HandleEvent(EventShutdown, nullptr);
    m_app.reset();
    m_wiring.reset();
}

int RunReaderProgram(void* platformArguments, const String* commandLine)
{
    ReaderProgram program;
    if (program.Start(platformArguments, commandLine)) {
        program.Run();
        program.Finish();
    }
    return 0;
}
