/*
 * Keeps the data of one Open or Save dialog and turns the peer's outcome into one event for the
 * target. The constructor fixes command and title from the mode; file name, filters and target
 * have to be set before Run, because the object is gone afterwards. The peer reports back through
 * ReportChosen or ReportCancelled while the dialog still exists.
 */
#include "framework/FileDialog.h"

#include "foundation/File.h"
#include "framework/CommandTarget.h"
#include "framework/CurrentApplication.h"
#include "framework/Event.h"
#include "framework/FileDialogPeer.h"
#include "framework/LocalString.h"

namespace {

constexpr int kTitleOpen = 2;
constexpr int kTitleSaveAs = 4;

void CopyCut(UniChar* target, u32 capacity, const String& text)
{
    // One unit is held back for the zero fill below: with a capacity of 8, a text of 10 units
    // keeps 7 and target[7] becomes 0. Capacity must be at least 1, since 0 - 1 wraps in unsigned
    // arithmetic.
    u32 count = text.Length() < capacity - 1 ? text.Length() : capacity - 1;
    for (u32 i = 0; i < count; ++i)
        target[i] = text.At(i);
    for (u32 i = count; i < capacity; ++i)
        target[i] = 0;
}

}  // namespace

void FileFilter::Set(const String& extensionText, const String& descriptionText)
{
    CopyCut(extension, kExtensionUnits, extensionText);
    CopyCut(description, kDescriptionUnits, descriptionText);
}

FileDialog::FileDialog(int mode, CommandTarget* owner) : m_owner(owner), m_target(owner), m_mode(mode)
{
    bool save = mode == kModeSave;
    m_commandId = save ? EventSaveFile : EventOpenFile;
    if (const String* title = LocalString(save ? kTitleSaveAs : kTitleOpen))
        m_title.Assign(*title);
    // Made last, so the peer is handed a dialog whose mode, command and title are already set.
    m_peer = CreateFileDialogPeer(this);
}

FileDialog::~FileDialog()
{
    delete m_peer;
}

void FileDialog::Run()
{
    if (!m_peer) {
        // The report reads members, so it has to come before the delete.
        ReportCancelled();
        delete this;
        return;
    }
    // The peer deletes this dialog during the call: touch no member after it.
    m_peer->Run();
}

void FileDialog::SetFileName(const String* name)
{
    if (name)
        m_fileName.Assign(*name);
}

String& FileDialog::GetFileName(String& name) const
{
    name.Assign(m_fileName);
    return name;
}

int FileDialog::AddFilter(const FileFilter& filter)
{
    FileFilter copy = filter;
    // The record may come from anywhere: keep both texts terminated.
    copy.extension[FileFilter::kExtensionUnits - 1] = 0;
    copy.description[FileFilter::kDescriptionUnits - 1] = 0;
    m_filters.push_back(copy);
    return int(m_filters.size());
}

void FileDialog::GetFilter(FileFilter* filter, int index) const
{
    if (!filter || index < 0 || index >= int(m_filters.size()))
        return;
    *filter = m_filters[size_t(index)];
}

CommandTarget* FileDialog::Target() const
{
    return m_target ? m_target : CurrentApplication();
}

void FileDialog::ReportChosen(const String& path)
{
    CommandTarget* target = Target();
    if (!target)
        return;
    File chosen(path);
    // The event lives on this stack frame, so it is gone once HandleEvent has returned.
    OpenBookEvent event(new File(chosen), 0, 1);
    target->HandleEvent(m_commandId, &event);
}

void FileDialog::ReportCancelled()
{
    if (CommandTarget* target = Target())
        target->HandleEvent(m_cancelId, nullptr);
}
