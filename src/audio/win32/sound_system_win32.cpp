// The sound system on Windows: waveOut for output, our mixer, the system's ACM codec for the music.
#include "audio/sound_system.h"

// windows.h first, and each multimedia header needs the one before it.
// clang-format off
#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <mmsystem.h>
#include <mmreg.h>
#include <msacm.h>
// clang-format on

#include <cstdio>
#include <vector>

#include "audio/win32/music_decoder.h"
#include "audio/win32/voice_mixer.h"
#include "platform/gl_window.h"
#include "platform/platform.h"

SoundSystem soundSystem;

// The Audio Compression Manager of Windows 95 and NT 4, packed as acmGetVersion gives it
// (major, minor, build): every system since has a newer one.
const uint32_t REQUIRED_SOUND_VERSION = 0x03320000;

struct MusicStream {
    MusicDecoder decoder;
};

namespace {

constexpr int OUTPUT_BLOCKS = 4;  // blocks queued on the device: about 93 ms at 1024 frames each

// Everything the output thread shares with the game thread. Made once at init and never freed, so
// that the thread can go on mixing while the process exits.
struct Output {
    CRITICAL_SECTION lock;  // guards mixer and the music's state below
    HWAVEOUT device = nullptr;
    HANDLE blockDone = nullptr;  // set by the device each time it finishes a block
    WAVEHDR headers[OUTPUT_BLOCKS] = {};
    std::vector<int16_t> blocks[OUTPUT_BLOCKS];
    std::vector<int16_t> musicBlock;

    VoiceMixer mixer;
    MusicDecoder* music = nullptr;  // only the output thread decodes; set before the thread starts
    bool musicFailed = false;       // the codec stopped giving samples; the music has gone quiet
    int64_t musicPlayed = 0;        // samples per channel of the music mixed so far
};

Output* output = nullptr;
char failureDetail[256];  // the system's words for the last failure, shown in its box

void fillBlock(int index) {
    Output& o = *output;
    const size_t frames = SOUND_CHUNK_SAMPLES;
    // The music is decoded outside the lock: only this thread touches the decoder.
    bool haveMusic = false;
    if (o.music && !o.musicFailed) {
        haveMusic = o.music->read(o.musicBlock.data(), frames);
    }
    EnterCriticalSection(&o.lock);
    if (o.music && !haveMusic) o.musicFailed = true;
    if (haveMusic) o.musicPlayed += int64_t(frames);
    o.mixer.mix(haveMusic ? o.musicBlock.data() : nullptr, o.blocks[index].data(), frames);
    LeaveCriticalSection(&o.lock);
}

DWORD WINAPI outputThread(LPVOID) {
    Output& o = *output;
    for (;;) {
        WaitForSingleObject(o.blockDone, INFINITE);
        for (int i = 0; i < OUTPUT_BLOCKS; ++i) {
            if (!(o.headers[i].dwFlags & WHDR_DONE)) continue;
            o.headers[i].dwFlags &= ~DWORD(WHDR_DONE);
            fillBlock(i);
            waveOutWrite(o.device, &o.headers[i], sizeof(WAVEHDR));
        }
    }
}

void noteDeviceError(MMRESULT result) {
    failureDetail[0] = 0;
    if (waveOutGetErrorTextA(result, failureDetail, sizeof failureDetail) != MMSYSERR_NOERROR)
        failureDetail[0] = 0;
}

}  // namespace

void SoundSystem::init() {
    if (system) return;
    version = acmGetVersion();
    checkVersion();

    WAVEFORMATEX format = {};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = 2;
    format.nSamplesPerSec = SOUND_FREQUENCY;
    format.wBitsPerSample = 16;
    format.nBlockAlign = 4;
    format.nAvgBytesPerSec = SOUND_FREQUENCY * 4;

    Output* o = new Output;
    o->blockDone = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    HWAVEOUT device = nullptr;
    MMRESULT opened = waveOutOpen(&device, WAVE_MAPPER, &format, DWORD_PTR(o->blockDone), 0, CALLBACK_EVENT);
    if (opened != MMSYSERR_NOERROR) {
        // One box for the missing device, then silence: nothing later may show another.
        noteDeviceError(opened);
        checkResult(SOUND_ERR_DEVICE);
        CloseHandle(o->blockDone);
        delete o;
        return;
    }
    o->device = device;
    InitializeCriticalSection(&o->lock);
    o->musicBlock.resize(SOUND_CHUNK_SAMPLES * 2);
    output = o;
    system = true;
    applyVolumes();  // the volumes the player set before the device opened

    MusicDecoder* decoder = nullptr;
    MusicStream* stream = new MusicStream;
    if (stream->decoder.open(MUSIC_PATH, SOUND_FREQUENCY)) {
        music = stream;
        decoder = &stream->decoder;
    } else {
        delete stream;
        checkResult(SOUND_ERR_MUSIC_LOAD);
    }
    loadEffects();

    // The music starts with the first blocks, queued before the thread that keeps them coming.
    o->music = decoder;
    for (int i = 0; i < OUTPUT_BLOCKS; ++i) {
        o->blocks[i].resize(SOUND_CHUNK_SAMPLES * 2);
        WAVEHDR& h = o->headers[i];
        h.lpData = reinterpret_cast<LPSTR>(o->blocks[i].data());
        h.dwBufferLength = DWORD(o->blocks[i].size() * sizeof(int16_t));
        fillBlock(i);
        MMRESULT queued = waveOutPrepareHeader(device, &h, sizeof h);
        if (queued == MMSYSERR_NOERROR) queued = waveOutWrite(device, &h, sizeof h);
        if (queued != MMSYSERR_NOERROR) {
            noteDeviceError(queued);
            checkResult(SOUND_ERR_DEVICE);
            return;
        }
    }
    HANDLE thread = CreateThread(nullptr, 0, outputThread, nullptr, 0, nullptr);
    if (!thread) {
        checkResult(SOUND_ERR_DEVICE);
        return;
    }
    SetThreadPriority(thread, THREAD_PRIORITY_ABOVE_NORMAL);
    CloseHandle(thread);
    if (decoder) {
        if (o->musicFailed) {
            checkResult(SOUND_ERR_MUSIC_PLAY);
        } else {
            musicChannel = true;
        }
    }
}

void SoundSystem::applyVolumes() {
    if (!system) return;
    EnterCriticalSection(&output->lock);
    output->mixer.setVolumes(musicVolume, effectsVolume);
    LeaveCriticalSection(&output->lock);
}

void SoundSystem::serviceFrame(bool hornDown) {
    if (!system) return;
    if (hornDown) play(CUE_HORN);
    // The output thread mixes and streams the music on its own: there is no update call to make.
    if (musicChannel) pollMusic();
}

void SoundSystem::pollMusic() {
    EnterCriticalSection(&output->lock);
    bool failed = output->musicFailed;
    int64_t played = output->musicPlayed;
    LeaveCriticalSection(&output->lock);
    if (failed) {
        // The codec gave up mid-stream: report it once, stop asking.
        checkResult(SOUND_ERR_MUSIC_POLL);
        musicChannel = false;
        musicPlaying = false;
        return;
    }
    const MusicDecoder& decoder = music->decoder;
    const int64_t length = decoder.lengthSamples();
    const int64_t rate = decoder.sampleRate();
    musicPlaying = true;
    musicPosition = uint32_t(played % length * 1000 / rate);
    musicLength = uint32_t(length * 1000 / rate);
}

void SoundSystem::playEffect(EffectSound* effect) {
    // Without a device or without this sound's file the play is silent; its box was shown at start-up.
    if (!system || !effect) return;
    EnterCriticalSection(&output->lock);
    int channel = chooseChannel();
    ++effectsStarted;
    output->mixer.start(channel, effect, effectsStarted);
    LeaveCriticalSection(&output->lock);
    channelStart[channel] = effectsStarted;
}

int SoundSystem::chooseChannel() const {
    return output->mixer.chooseVoice();
}

void SoundSystem::checkResult(int32_t code) {
    if (code == SOUND_OK) return;
    // The system's own words where it gave any, else the sentence of our table.
    const char* detail = failureDetail[0] ? failureDetail : soundResultText(code);
    char text[512];
    std::snprintf(text, sizeof text, "FMOD Hata! (%d) %s\n", int(code), detail);
    failureDetail[0] = 0;
    platformMessageBox(glWindow.hasWindow, "Hata", text, MESSAGE_ICON_WARNING, MESSAGE_BUTTONS_OK);
}
