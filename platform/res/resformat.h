// Binary layout of a compiled resource library (.res), shared by the writer
// (rccheck) and the run-time loader.
//
// All integers are little-endian.
//
//   offset size  field
//   0      8     magic "SRES\r\n\x1a\n" (catches text-mode and truncation damage)
//   8      2     format version (kResFormatVersion)
//   10     2     header size in bytes (32 for version 1)
//   12     4     number of directory entries
//   16     4     total file size in bytes
//   20     4     CRC-32 (IEEE 802.3) of every byte after the header
//   24     8     reserved, zero
//   32     n*16  directory: { u32 type; u32 id; u32 offset; u32 size } per entry,
//                sorted by (type, id) without duplicates
//   ...          payloads; each entry's bytes are [offset, offset + size) of the
//                file and lie after the directory
//
// Payload of an RT_STRING entry: the string's UTF-8 bytes without terminator.
//
// In the layouts below, str is a u16 byte count followed by UTF-8 bytes.
//
// RT_DIALOG: u16 layout version (kDialogLayoutVersion), u16 flags (bit 0: DIALOGEX),
//   u32 style, u32 extended style, u32 help id, i16 x, y, cx, cy (dialog units),
//   u32 menu id (0: none), u16 font point size (0: no FONT), u16 font weight,
//   u8 italic, str font face, str caption, str window class, u16 control count,
//   then per control: u32 id (IDC_STATIC is 0xFFFFFFFF), u32 style, u32 extended
//   style, u32 help id, i16 x, y, cx, cy, str class name (upper case for the
//   standard classes: BUTTON, EDIT, STATIC, COMBOBOX, LISTBOX, SCROLLBAR; as
//   written otherwise), str text ("#n" for a numeric text such as an icon id).
// RT_MENU: u16 layout version, then an item list: u16 count, per item u16 flags
//   (kMenuPopup, kMenuSeparator, kMenuGrayed, kMenuChecked, kMenuDisabled,
//   kMenuBreak, kMenuBarBreak, kMenuHelp), u32 command id, str text, and for a
//   popup its own item list.
// RT_ACCELERATOR: u16 layout version, u16 count, per entry u16 flags
//   (kAccelVirtKey, kAccelShift, kAccelControl, kAccelAlt), u16 key, u32 command id.
// RT_BITMAP, RT_RCDATA, RT_GROUP_ICON and RT_GROUP_CURSOR: the referenced file's
//   bytes as they are (a cursor is a .cur file).
// RT_TOOLBAR: u16 layout version, u16 button width, u16 button height (pixels),
//   u16 item count, then per item u32 command id (0: a separator). The buttons'
//   images are the BITMAP of the same id, one image per button from the left.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace rc {

// Resource type numbers, the same as the Windows resource format uses.
inline constexpr std::uint32_t kTypeMenu = 4;
inline constexpr std::uint32_t kTypeDialog = 5;
inline constexpr std::uint32_t kTypeString = 6;
inline constexpr std::uint32_t kTypeAccelerator = 9;
inline constexpr std::uint32_t kTypeBitmap = 2;
inline constexpr std::uint32_t kTypeRcData = 10;
inline constexpr std::uint32_t kTypeGroupCursor = 12;
inline constexpr std::uint32_t kTypeGroupIcon = 14;
inline constexpr std::uint32_t kTypeToolBar = 241;

inline constexpr std::uint16_t kDialogLayoutVersion = 1;
inline constexpr std::uint16_t kDialogFlagEx = 0x0001;
inline constexpr std::uint16_t kMenuLayoutVersion = 1;
inline constexpr std::uint16_t kAcceleratorLayoutVersion = 1;
inline constexpr std::uint16_t kToolBarLayoutVersion = 1;

inline constexpr std::uint16_t kMenuGrayed = 0x0001;
inline constexpr std::uint16_t kMenuDisabled = 0x0002;
inline constexpr std::uint16_t kMenuChecked = 0x0008;
inline constexpr std::uint16_t kMenuPopup = 0x0010;
inline constexpr std::uint16_t kMenuBarBreak = 0x0020;
inline constexpr std::uint16_t kMenuBreak = 0x0040;
inline constexpr std::uint16_t kMenuSeparator = 0x0800;
inline constexpr std::uint16_t kMenuHelp = 0x4000;

inline constexpr std::uint16_t kAccelVirtKey = 0x01;
inline constexpr std::uint16_t kAccelShift = 0x04;
inline constexpr std::uint16_t kAccelControl = 0x08;
inline constexpr std::uint16_t kAccelAlt = 0x10;

inline constexpr std::array<std::uint8_t, 8> kResMagic = {'S', 'R', 'E', 'S', '\r', '\n', 0x1a, '\n'};
inline constexpr std::uint16_t kResFormatVersion = 1;
inline constexpr std::size_t kResHeaderSize = 32;
inline constexpr std::size_t kResEntrySize = 16;
// Upper bound the loader accepts; resource libraries are far smaller.
inline constexpr std::size_t kResMaxFileSize = std::size_t{256} << 20;

inline std::uint16_t ReadLE16(const std::uint8_t* p)
{
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

inline std::uint32_t ReadLE32(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

inline void WriteLE16(std::uint8_t* p, std::uint16_t v)
{
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}

inline void WriteLE32(std::uint8_t* p, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// CRC-32 as used by zip and PNG (reflected polynomial 0xEDB88320), eight
// bytes a step through eight tables (a program checks its resource library
// of some 400 KB as it starts; bit by bit that took 6 ms of its start-up).
namespace crc_detail {
struct Tables {
    std::uint32_t t[8][256];
};
constexpr Tables MakeTables()
{
    Tables tables{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t crc = i;
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        tables.t[0][i] = crc;
    }
    for (int n = 1; n < 8; ++n)
        for (std::uint32_t i = 0; i < 256; ++i)
            tables.t[n][i] = (tables.t[n - 1][i] >> 8) ^ tables.t[0][tables.t[n - 1][i] & 0xFFu];
    return tables;
}
inline constexpr Tables kTables = MakeTables();
} // namespace crc_detail

inline std::uint32_t ResCrc32(std::span<const std::uint8_t> bytes)
{
    const auto& t = crc_detail::kTables.t;
    std::uint32_t crc = 0xFFFFFFFFu;
    const std::uint8_t* p = bytes.data();
    std::size_t n = bytes.size();
    for (; n >= 8; n -= 8, p += 8) {
        const std::uint32_t lo = crc ^ ReadLE32(p);
        const std::uint32_t hi = ReadLE32(p + 4);
        crc = t[7][lo & 0xFFu] ^ t[6][(lo >> 8) & 0xFFu] ^ t[5][(lo >> 16) & 0xFFu] ^ t[4][lo >> 24] ^
              t[3][hi & 0xFFu] ^ t[2][(hi >> 8) & 0xFFu] ^ t[1][(hi >> 16) & 0xFFu] ^ t[0][hi >> 24];
    }
    for (; n > 0; --n, ++p)
        crc = (crc >> 8) ^ t[0][(crc ^ *p) & 0xFFu];
    return ~crc;
}

} // namespace rc
