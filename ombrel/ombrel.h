// Ombrel: reads one RLA rendering at a time (16-bit RGB colour, an alpha matte and a float depth
// channel, as written by 3D Studio MAX with Z, L and P information) into module-wide buffers,
// and writes its colour image as a 24-bit uncompressed BMP file.
//
// Plain C exports. The buffers the getters hand out stay owned by the library until
// RLA_FreeResource, the next RLA_Open or unloading. One image per process; not synchronised.
#pragma once

#define OMBREL_API __attribute__((visibility("default")))

#ifdef __cplusplus
extern "C" {
#endif

// Reads the RLA file at path (a host path). Frees the previous image first. Returns 1, or 0 when
// the file can't be opened or is refused; a program field without "3DStudioMAX : ( Z L P )" and a
// colour depth other than 16 bits are also shown in a message box. After a failure nothing is
// loaded.
OMBREL_API int RLA_Open(const char* path);

// Writes the loaded colour image as a 24-bit BMP file (created or overwritten). Returns 1, or 0
// when path is null, nothing is loaded, the file can't be opened or a write fails.
OMBREL_API int RLA_SaveBitmap(const char* path);

// Colour bytes: red, green, blue per pixel (the pixel stride is the file's channel count), top
// row first. Null when nothing is loaded.
OMBREL_API unsigned char* RLA_GetImagePtr(void);

// Alpha bytes, width per row, top row first. Null when nothing is loaded or the file had no matte.
OMBREL_API unsigned char* RLA_GetAlphaPtr(void);

// Depth values, one float per pixel, top row first. Null when nothing is loaded.
OMBREL_API float* RLA_GetZChannelsPtr(void);

// Stores the image's width and height (0 and 0 when nothing is loaded) and returns the height.
OMBREL_API int RLA_GetWindowSize(int* width, int* height);

// Frees every buffer: the pointers become null and the sizes 0.
OMBREL_API void RLA_FreeResource(void);

#ifdef __cplusplus
}
#endif
