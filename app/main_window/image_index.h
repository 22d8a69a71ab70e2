#pragma once
// The numbers of the shared image list that the tree and the record list
// show. Databases store item icon numbers (0 to 22 built-in, 23 on custom);
// the list holds the built-in images in a fixed order and, from
// kImageFirstCustom on, the custom icons of the database shown.

#include <cstdint>

namespace corvane {

inline constexpr int kImageFolderClosed = 0;
inline constexpr int kImageFolderOpen = 1;
inline constexpr int kImageBaseClosed = 2;
inline constexpr int kImageBaseOpen = 3;
inline constexpr int kImageTime = 4;
inline constexpr int kImageAttach = 5;
inline constexpr int kImageDisabled = 6;
inline constexpr int kImageFirstRecord = 11;  // item icon number 1
inline constexpr int kImageFirstCustom = 33;  // item icon number 23

// The image of a folder whose icon number is `icon`: 0 the open folder,
// 1 to 22 the record images, 23 on the database's custom icons. A negative
// number (a damaged file) shows as 0.
int FolderImageIndex(std::int32_t icon);

// The image of a record: as a folder's, except that 0 counts as 1.
int RecordImageIndex(std::int32_t icon);

}  // namespace corvane
