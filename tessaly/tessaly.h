// Tessaly, the code-page library: tests on single characters of Chinese text, in-place Big5 to
// GB2312 conversion (and back) from tables carried inside the library, and system fonts.
//
// The tests take a pointer to the character's bytes and return 1 or 0; a null pointer gives 0.
// The conversions keep the text's length: every byte is either kept or replaced by one byte.
// Nothing throws; failures are reported by the result (and, for fnInitLanguage, a message box).
#pragma once

#define TESSALY_API __attribute__((visibility("default")))

// 1 when p[0] > 0xA0 and p[1] > 0xA0.
TESSALY_API int fnIsGBCode(const char* p);
// 1 when p[0] is 0xA1 to 0xF9 and p[1] is 0x40 to 0x7E or 0xA1 to 0xFE.
TESSALY_API int fnIsBig5Code(const char* p);
// 1 when p[0] is '0' to '9'.
TESSALY_API int fnIsNumber(const char* p);
// 1 when p[0] is 'a' to 'z' or 'A' to 'Z'.
TESSALY_API int fnIsLetter(const char* p);
// 1 when p[0] is 32 to 128, both included.
TESSALY_API int fnIsASCII(const char* p);

// Loads the two tables from the library's resources: 104 (Big5 to GB2312), then 103 (Big5 codes).
// 1, or 0 after the message box "fail to load GB Resource" or "fail to load BIG5 Resource"
// (caption "Error"); after the second failure no table stays loaded.
TESSALY_API int fnInitLanguage();
// Releases both tables; always 1.
TESSALY_API int fnExitLanguage();

// Converts a NUL-terminated Big5 text to GB2312 in place: every Big5 pair (lead 0xA1 to 0xFA,
// trail 0x40 to 0x7E or 0xA1 to 0xFE) becomes its GB2312 code (a GBK code where GB2312 has none,
// a code that draws as a blank where GBK has none either); single bytes, a lead followed by a
// byte below 0x40 and pairs outside that range are kept. Always 1; a null text or tables that
// are not loaded change nothing.
TESSALY_API int fnBig5ToGb(char* text);
// Converts a NUL-terminated GB2312 text to Big5 in place: a pair of bytes both 0xA1 or above
// becomes its Big5 code; such a pair without a Big5 counterpart, single bytes and a byte whose
// next byte is below 0xA1 are kept. Always 1; like fnBig5ToGb it needs the tables loaded.
TESSALY_API int fnGbToBig5(char* text);

// Opens the system font for Chinese text whose face name is face (Big5, at most 31 bytes are
// used; null is taken as no name) at a pixel height of size, bold and italic when flag is not
// 0. The handle, or null when no such font is installed (or size is not positive).
TESSALY_API void* fnOpenSystemFont(const char* face, int size, int flag);
// Frees a font of fnOpenSystemFont when not null; always 1.
TESSALY_API int fnCloseSystemFont(void* font);

// Test support, never used by the game: hides resource id from fnInitLanguage while hidden is
// not 0 (the environment variable GAME_TESSALY_HIDE, a comma-separated list of ids, does the
// same for a whole run); and the bytes of a loaded table by its resource id (null while it is
// not loaded), with their count in *size.
TESSALY_API void fnTestHideResource(int id, int hidden);
TESSALY_API const unsigned char* fnTestLoadedTable(int id, unsigned* size);
