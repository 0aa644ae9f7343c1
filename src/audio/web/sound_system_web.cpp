// The sound system in a browser: the same voice mixer and soft limiter as on Windows, run by a Web Audio
// ScriptProcessorNode that asks for each block; the music is decoded by the browser (decodeAudioData).
// Everything runs on the page's one thread, so the game and the mixer never meet mid-block.
#include <emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "audio/sound_system.h"
#include "audio/win32/voice_mixer.h"
#include "platform/whole_file.h"

SoundSystem soundSystem;

// No sound library to be too old: the browser's Web Audio is the one in use.
const uint32_t REQUIRED_SOUND_VERSION = 0;

struct MusicStream {
    std::vector<int16_t>
        samples;  // interleaved stereo at SOUND_FREQUENCY, filled when the browser decoded it
};

namespace {
// Frames per block the page asks for: the page's thread also draws the game, so a block must outlast a
// slow frame; about 93 ms, what the Windows backend keeps queued.
constexpr int WEB_BLOCK_FRAMES = 4096;

struct Output {
    VoiceMixer mixer;
    std::vector<int16_t> block;       // the last mixed block, read by the page
    std::vector<int16_t> musicBlock;  // the music's part of it
    int64_t musicPlayed = 0;          // frames of the music mixed so far
};
Output* output = nullptr;

// Opens the page's audio: a context at the game's rate and a node that pulls blocks from
// zarvolaMixSound. Browsers keep it suspended until the player's first gesture; the page calls
// Module.zarvolaResumeSound from its click. 0 when the browser has no Web Audio.
EM_JS(int, pageOpenSound, (int rate, int frames), {
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return 0;
    var context;
    try {
        context = new Context({sampleRate : rate});
    } catch (e) {
        try {
            context = new Context();
        } catch (e2) {
            return 0;
        }
    }
    var node = context.createScriptProcessor(frames, 0, 2);
    node.onaudioprocess = function(event) {
        var left = event.outputBuffer.getChannelData(0);
        var right = event.outputBuffer.getChannelData(1);
        var n = left.length;
        // The mixer runs at the game's rate; a context that refused it gets each block stretched to its own.
        var mixed = Math.max(1, Math.round(n * rate / context.sampleRate));
        var at = Module._zarvolaMixSound(mixed) >> 1;
        var heap = HEAP16;
        for (var i = 0; i < n; ++i) {
            var j = mixed == n ? i : Math.min(mixed - 1, Math.floor(i * mixed / n));
            left[i] = heap[at + 2 * j] / 32768;
            right[i] = heap[at + 2 * j + 1] / 32768;
        }
    };
    node.connect(context.destination);
    Module.zarvolaAudio = {context : context, node : node};
    Module.zarvolaResumeSound = function() {
        var said = false;
        var silent = function() {
            if (said) return;
            said = true;
            if (Module.zarvolaSoundNote)
                Module.zarvolaSoundNote("The browser kept the sound off: the game runs silent.");
        };
        if (context.state == 'running') return Promise.resolve(true);
        return context.resume().then(
            function() {
                if (context.state != 'running') silent();
                return context.state == 'running';
            },
            function() {
                silent();
                return false;
            });
    };
    return 1;
});

// Hands the music file's bytes to the browser's decoder; the samples come back through
// zarvolaMusicDecoded, or zarvolaMusicFailed is called.
EM_JS(void, pageDecodeMusic, (const uint8_t* bytes, int size, int rate), {
    var copy = HEAPU8.slice(bytes, bytes + size).buffer;
    var context = Module.zarvolaAudio.context;
    var done = function(buffer) {
        // The context resamples to its own rate; a browser that refused the game's rate gets its music
        // resampled once more here.
        var frames = Math.floor(buffer.length * rate / buffer.sampleRate);
        var left = buffer.getChannelData(0);
        var right = buffer.numberOfChannels > 1 ? buffer.getChannelData(1) : left;
        var at = Module._malloc(frames * 4);
        if (!at) {
            Module._zarvolaMusicFailed();
            return;
        }
        var out = at >> 1;
        var step = buffer.sampleRate / rate;
        for (var i = 0; i < frames; ++i) {
            var j = Math.min(buffer.length - 1, Math.floor(i * step));
            var l = Math.max(-1, Math.min(1, left[j]));
            var r = Math.max(-1, Math.min(1, right[j]));
            HEAP16[out + 2 * i] = l < 0 ? l * 32768 : l * 32767;
            HEAP16[out + 2 * i + 1] = r < 0 ? r * 32768 : r * 32767;
        }
        Module._zarvolaMusicDecoded(at, frames);
    };
    var failed = function() {
        Module._zarvolaMusicFailed();
    };
    try {
        var p = context.decodeAudioData(copy, done, failed);
        if (p && p.catch) p.catch(function(){});
    } catch (e) {
        failed();
    }
});

// The page may send the music after the game has started (it downloads it once the rest is in, as
// nothing plays before the player's first click): it is written at `path` as it arrives, and
// zarvolaMusicArrived is called. 0 when the page sends none.
EM_JS(int, pageMusicLater, (const char* path), {
    if (!Module.zarvolaMusicFile) return 0;
    var where = UTF8ToString(path);
    Module.zarvolaMusicFile.then(
        function(bytes) {
            FS.writeFile(where, new Uint8Array(bytes));
            Module._zarvolaMusicArrived();
        },
        function() { Module._zarvolaMusicArrived(); });
    return 1;
});

EM_JS(void, pageSoundNote, (const char* text), {
    if (Module.zarvolaSoundNote) Module.zarvolaSoundNote(UTF8ToString(text));
});
}  // namespace

extern "C" {
// The next block of the final mix, interleaved 16-bit stereo: the music and every busy voice, limited.
EMSCRIPTEN_KEEPALIVE int16_t* zarvolaMixSound(int frames) {
    Output& o = *output;
    o.block.resize(size_t(frames) * 2);
    const MusicStream* music = soundSystem.music;
    const bool haveMusic = music && !music->samples.empty();
    if (haveMusic) {
        o.musicBlock.resize(size_t(frames) * 2);
        const size_t length = music->samples.size() / 2;
        size_t at = size_t(o.musicPlayed % int64_t(length));
        for (int i = 0; i < frames; ++i) {
            o.musicBlock[2 * size_t(i)] = music->samples[2 * at];
            o.musicBlock[2 * size_t(i) + 1] = music->samples[2 * at + 1];
            if (++at == length) at = 0;  // the music loops
        }
        o.musicPlayed += frames;
    }
    o.mixer.mix(haveMusic ? o.musicBlock.data() : nullptr, o.block.data(), size_t(frames));
    return o.block.data();
}

EMSCRIPTEN_KEEPALIVE void zarvolaMusicDecoded(int16_t* samples, int frames) {
    if (soundSystem.music) soundSystem.music->samples.assign(samples, samples + size_t(frames) * 2);
    std::free(samples);
}

EMSCRIPTEN_KEEPALIVE void zarvolaMusicArrived() {
    std::vector<uint8_t> bytes;
    if (!soundSystem.music) return;
    if (readWholeFile(MUSIC_PATH, &bytes) == WHOLE_FILE_OK && !bytes.empty()) {
        pageDecodeMusic(bytes.data(), int(bytes.size()), SOUND_FREQUENCY);
    } else {
        pageSoundNote("The music file is missing: the game plays without it.");
        soundSystem.musicChannel = false;
    }
}

EMSCRIPTEN_KEEPALIVE void zarvolaMusicFailed() {
    pageSoundNote("The music could not be decoded: the game plays without it.");
    soundSystem.musicChannel = false;
}
}

void SoundSystem::init() {
    if (system) return;
    version = REQUIRED_SOUND_VERSION;
    if (!pageOpenSound(SOUND_FREQUENCY, WEB_BLOCK_FRAMES)) {
        // Said once, on the page; the game plays on in silence.
        pageSoundNote("This browser has no Web Audio: the game runs silent.");
        return;
    }
    output = new Output;
    system = true;
    applyVolumes();  // the volumes the player set before the device opened

    std::vector<uint8_t> bytes;
    if (readWholeFile(MUSIC_PATH, &bytes) == WHOLE_FILE_OK && !bytes.empty()) {
        music = new MusicStream;
        musicChannel = true;
        pageDecodeMusic(bytes.data(), int(bytes.size()), SOUND_FREQUENCY);
    } else if (pageMusicLater(MUSIC_PATH)) {
        music = new MusicStream;
        musicChannel = true;
    } else {
        pageSoundNote("The music file is missing: the game plays without it.");
    }
    loadEffects();
}

void SoundSystem::applyVolumes() {
    if (!system) return;
    output->mixer.setVolumes(musicVolume, effectsVolume);
}

void SoundSystem::serviceFrame(bool hornDown) {
    if (!system) return;
    if (hornDown) play(CUE_HORN);
    if (musicChannel) pollMusic();
}

void SoundSystem::pollMusic() {
    // Until the browser has decoded it the music is not playing yet.
    const size_t length = music ? music->samples.size() / 2 : 0;
    if (!length) {
        musicPlaying = false;
        return;
    }
    musicPlaying = true;
    musicPosition = uint32_t(output->musicPlayed % int64_t(length) * 1000 / SOUND_FREQUENCY);
    musicLength = uint32_t(int64_t(length) * 1000 / SOUND_FREQUENCY);
}

void SoundSystem::playEffect(EffectSound* effect) {
    if (!system || !effect) return;
    const int channel = chooseChannel();
    ++effectsStarted;
    output->mixer.start(channel, effect, effectsStarted);
    channelStart[channel] = effectsStarted;
}

int SoundSystem::chooseChannel() const {
    return output->mixer.chooseVoice();
}

void SoundSystem::checkResult(int32_t code) {
    if (code == SOUND_OK) return;
    char text[512];
    std::snprintf(text, sizeof text, "FMOD Hata! (%d) %s\n", int(code), soundResultText(code));
    pageSoundNote(text);
}
