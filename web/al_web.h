#pragma once
// The browser's OpenAL (over Web Audio) has no OpenAL Soft extensions. These are the names the
// output uses from them; it asks for each extension first, which the browser denies, so the
// stand-ins below are never reached.
#include <AL/al.h>
#include <AL/alc.h>

#define ALC_FORMAT_CHANNELS_SOFT 0x1990
#define ALC_FORMAT_TYPE_SOFT 0x1991
#define ALC_STEREO_SOFT 0x1501
#define ALC_FLOAT_SOFT 0x1406
#ifndef ALC_HRTF_SOFT
#define ALC_HRTF_SOFT 0x1992
#endif
#define ALC_DONT_CARE_SOFT 0x0002
#define ALC_OUTPUT_LIMITER_SOFT 0x199A
#define ALC_CONNECTED 0x313
// Float samples the browser's OpenAL takes; a source radius it ignores (the call sets an AL
// error the output never reads).
#define AL_FORMAT_MONO_FLOAT32 0x10010
#define AL_SOURCE_RADIUS 0x1031
#ifndef AL_SOURCE_DISTANCE_MODEL
#define AL_SOURCE_DISTANCE_MODEL 0x200
#endif

inline ALCdevice* alcLoopbackOpenDeviceSOFT(const ALCchar*) { return nullptr; }
inline void alcRenderSamplesSOFT(ALCdevice*, ALCvoid*, ALCsizei) {}
