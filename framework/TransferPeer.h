#pragma once
// The platform's transferable data behind DataObject: the system clipboard, or
// the data of a drag. Data from either comes from other programs: the framework
// and the peers check every length they read.

#include "foundation/Types.h"
#include "framework/Geometry.h"

class ByteArray;
class File;
class Image;
class String;

// The kinds of data. Any other code names a kind registered with
// Clipboard::RegisterFormat.
enum TransferType : u32 {
    kTransferText = 1,         // 8-bit characters, CR line ends, no terminator
    kTransferUnicodeText = 2,  // UTF-16, CR line ends, no terminator
    kTransferFileList = 3,
    kTransferBitmap = 4,
    kTransferBytes = 5,        // 8-bit bytes, no terminator
    kTransferPrivate = FourCC('l', 'Z', 'o', 'W'),  // meaningful only inside the running program
};

// The platform format that carries kTransferPrivate.
constexpr char16_t kPrivateFormatName[] = u"Orra Internals";

enum TransferError : int {
    kTransferOk = 0,
    kTransferCannotOpen = 60,
    kTransferNoData = 61,  // type not registered, no data of the type, or it cannot be stored
    kTransferBadIndex = 64,
};

class TransferPeer {
public:
    virtual ~TransferPeer() = default;
    virtual int Open() = 0;
    virtual void Close() = 0;
    virtual void Empty() = 0;
    virtual int Count() = 0;
    virtual bool HasType(u32 type) = 0;
    virtual int Put(u32 type, const ByteArray& bytes) = 0;
    // The caller owns the File; it stays null when none is had.
    virtual int FileAt(File*& file, int index) = 0;
    // The caller owns the Image; it stays null when none is had.
    virtual int Bitmap(Image*& image) = 0;
    // The caller owns the new ByteArray; it stays null on failure.
    virtual int Get(u32 type, ByteArray*& bytes) = 0;
};

class ClipboardPeer : public TransferPeer {
public:
    // Tells the platform which of its formats stands for the type; a type keeps
    // the first format it was registered with.
    virtual void RegisterType(u32 type, const String& name) = 0;
};

class DragDataPeer : public TransferPeer {
public:
    // Screen coordinates.
    virtual Point DropPoint() = 0;
    virtual bool IsCopy() = 0;
    virtual void SetCopy(bool copy) = 0;
};

// What the platform hands a drag event: its own data object and the drop point.
struct DragDescription {
    void* platformData = nullptr;
    Point point;
    bool copy = false;
};

class DragEvent;

// New peers owned by the caller, or null.
ClipboardPeer* CreateClipboardPeer();
DragDataPeer* CreateDragDataPeer(DragEvent* event, const DragDescription& description);
