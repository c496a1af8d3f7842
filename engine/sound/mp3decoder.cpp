/*
 * Binds Velmora's MP3 functions into a constant table and starts the replaceable Mp3Decoder as its
 * copy.
 */
#include "engine/sound/mp3decoder.h"

constexpr TMp3Decoder kDefaultMp3Decoder = {MP3Open,       MP3Close,         MP3GetState,  MP3Rewind,
                                            MP3SetPosition, Mp3SetBufferSize, Mp3LoadBuffer};
TMp3Decoder Mp3Decoder = kDefaultMp3Decoder;
