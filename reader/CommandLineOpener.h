#pragma once
// The program's command line as book paths to open: each becomes an
// EventOpenFile posted to the application, all of one batch, so the open queue
// opens them once the message loop runs (after the books of the last exit).

#include "framework/CommandLine.h"

class CommandTarget;

class CommandLineOpener final : public CommandLine {
public:
    // The application (borrowed) receives the posted events.
    CommandLineOpener(const String* line, CommandTarget& application) : CommandLine(line), m_application(application) {}

    // Posts one EventOpenFile per path, or EventNoFileToOpen when there is none.
    void Run() override;

private:
    CommandTarget& m_application;
};
