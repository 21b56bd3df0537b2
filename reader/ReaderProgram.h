#pragma once
// The program's run from the application object on, the same on every platform:
// the platform's entry (WinMain) does its own checks first and then hands over
// here. Start builds the ReaderApp, gives it the command line and starts it (the
// books of the last exit are queued, the command-line books posted); Run is the
// message loop; Finish tells the application it is shutting down and deletes it.
// The steps are apart so that tests can look at the program between them.

#include <memory>

class ReaderApp;
class ReaderShell;
class ReaderWiring;
class String;

class ReaderProgram {
public:
    ReaderProgram();
    ReaderProgram(const ReaderProgram&) = delete;
    ReaderProgram& operator=(const ReaderProgram&) = delete;
    // Finishes a program that was started and not finished.
    ~ReaderProgram();

    // The platform arguments go to the application untouched; the command line
    // may be null. False when the application cannot be made.
    bool Start(void* platformArguments, const String* commandLine);
    // The loop's result; 0 when not started.
    int Run();
    void Finish();

    // Borrowed; null before Start and after Finish.
    ReaderApp* App() const { return m_app.get(); }
    // The shell the application was given, and the wiring behind it with the
    // single instances it owns; borrowed, null before Start and after Finish.
    ReaderShell* Shell() const;
    ReaderWiring* Wiring() const { return m_wiring.get(); }

private:
    // Made before the application and deleted after it: every book, window and
    // view lives inside it.
    std::unique_ptr<ReaderWiring> m_wiring;
    std::unique_ptr<ReaderApp> m_app;
};

// Start, Run and Finish in one; answers 0 in every case.
int RunReaderProgram(void* platformArguments, const String* commandLine);
