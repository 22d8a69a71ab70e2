#pragma once
// The shared image list: the 16 x 16 images of folders, databases and records
// that the tree, the record list and the icon pickers show, and the toolbar's
// own images. Built-in images are our own SVG artwork (crisp at every device
// pixel ratio); an index from kBuiltInImageCount on names a custom icon of a
// database. Use from the thread of the user interface only.

#include <QIcon>
#include <QString>

namespace corvane {

class TPwdBase;

enum TSharedImage : int {
  kFolderClosed = 0,
  kFolderOpen,
  kBaseClosed,
  kBaseOpen,
  kTime,
  kAttach16,
  kDisabled16,  // also the overlay of an item the user may not change
  kUser16,
  kUsers16,
  kUp,
  kDown,
  kFirstRecordIcon = 11,  // the 22 record icons follow, in this order:
  kRecordKey = kFirstRecordIcon,
  kRecordNote,
  kRecordKeys,
  kRecordCreditCard,
  kRecordDisk,
  kRecordMail,
  kRecordBriefcase,
  kRecordMedia,
  kRecordPlug,
  kRecordGlobe,
  kRecordGear,
  kRecordBooks,
  kRecordUser,
  kRecordUsers,
  kRecordPlug2,
  kRecordComputer,
  kRecordNetwork,
  kRecordServer,
  kRecordCabinet,
  kRecordWarning,
  kRecordStop,
  kRecordBin,
  kBuiltInImageCount = 33
};
static_assert(kRecordBin == kBuiltInImageCount - 1);

// Built-in image `index`; the placeholder for an index out of range.
QIcon SharedImage(int index);

// The image an item of `base` shows: built-in below kBuiltInImageCount, else
// the database's custom icon number index - kBuiltInImageCount. A custom icon
// that is missing or whose bitmap cannot be read gives the placeholder.
QIcon ItemImage(const TPwdBase& base, int sharedIndex);

// The image shown where no real one can be: a grey square with a question mark.
QIcon PlaceholderImage();

// The toolbar's images by name: "Save16", "NewFolder16", "NewPass16",
// "EditPass16", "Delete16", "CopyPass16", "Search16", and "Refresh16" for the
// window's refresh. The desktop's icon theme
// is preferred where it has a fitting standard icon. The placeholder for an
// unknown name.
QIcon ToolbarImage(const QString& name);

// The program's own icon (windows and the desktop's launcher).
QIcon ApplicationIcon();

}  // namespace corvane
