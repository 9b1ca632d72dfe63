// The mixer module: SDL_mixer playback. Clips reach the mixer as in-memory WAV data so the mixer
// converts them to whatever format the device settled on.
#include "platform/audio/MixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>

#include "platform/audio/MixerModule.h"
#include "platform/core/Log.h"

namespace platform {
namespace {

constexpr int kStartChannels = 32;
// SDL_mixer's state is process-wide, so one backend at a time may own it: OpenDevice sets this on
// success and the destructor clears it.
bool gOpen = false;

int MixVolume(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

// WAV fields are little-endian, so the lowest byte goes first whatever the host's order: 44100
// (0xAC44) becomes 44 AC 00 00.
void PutU32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(v >> (8 * i));
}
void PutU16(std::vector<uint8_t>& out, size_t at, uint16_t v) {
  out[at] = static_cast<uint8_t>(v);
  out[at + 1] = static_cast<uint8_t>(v >> 8);
}

// A mono 16-bit PCM WAV file image of the clip.
std::vector<uint8_t> WavImage(const SoundClip& clip) {
  const std::vector<int16_t>& samples = clip.Samples();
  const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
  std::vector<uint8_t> wav(44 + dataBytes);
  std::memcpy(&wav[0], "RIFF", 4);
  // The RIFF size leaves out the first 8 bytes: 100 samples make 200 data bytes, a size field of
  // 236 and a 244-byte image.
  PutU32(wav, 4, 36 + dataBytes);
  std::memcpy(&wav[8], "WAVEfmt ", 8);
  PutU32(wav, 16, 16);
  PutU16(wav, 20, 1);  // PCM
  PutU16(wav, 22, 1);  // mono
  PutU32(wav, 24, static_cast<uint32_t>(clip.sampleRate));
  PutU32(wav, 28, static_cast<uint32_t>(clip.sampleRate) * 2);
  PutU16(wav, 32, 2);
  PutU16(wav, 34, 16);
  std::memcpy(&wav[36], "data", 4);
  PutU32(wav, 40, dataBytes);
  for (size_t i = 0; i < samples.size(); ++i) PutU16(wav, 44 + 2 * i, static_cast<uint16_t>(samples[i]));
  return wav;
}

// The clip as a chunk already in the device's format, when the device plays 16-bit samples at
// the clip's rate: each sample copied to every channel, in one buffer of exactly the chunk's size.
// (The WAV route makes the mixer convert in a buffer several times that size, and keep it: the
// looping music alone would hold 15 MB.) nullptr when the device wants a conversion.
Mix_Chunk* ChunkInDeviceFormat(const SoundClip& clip) {
  int rate = 0, channels = 0;
  Uint16 format = 0;
  if (Mix_QuerySpec(&rate, &format, &channels) == 0 || format != AUDIO_S16SYS || rate != clip.sampleRate ||
      channels < 1)
    return nullptr;
  const std::vector<int16_t>& samples = clip.Samples();
  const size_t values = samples.size() * static_cast<size_t>(channels);
  if (values == 0 || values * sizeof(int16_t) > UINT32_MAX) return nullptr;
  auto* data = static_cast<int16_t*>(SDL_malloc(values * sizeof(int16_t)));
  if (!data) return nullptr;
  int16_t* out = data;
  for (int16_t v : samples) out = std::fill_n(out, channels, v);
  Mix_Chunk* chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(data), static_cast<Uint32>(values * sizeof(int16_t)));
  if (!chunk) {
    SDL_free(data);
    return nullptr;
  }
  chunk->allocated = 1;  // Mix_FreeChunk frees the samples with the chunk
  return chunk;
}

}  // namespace

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::OpenDevice(std::string* why) {
  auto fail = [why](std::string reason) {
    if (why) *why = std::move(reason);
    return nullptr;
  };
  if (gOpen) return fail("the device is already open for another world");
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return fail(SDL_GetError());
  if (Mix_OpenAudioDevice(44100, AUDIO_S16SYS, 2, 1024, nullptr,
                          SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE) != 0) {
    // Copied before the subsystem shuts down, since later SDL calls can overwrite the error text.
    std::string reason = Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return fail(reason);
  }
  int rate = 0, channels = 0;
  Uint16 format = 0;
  Mix_QuerySpec(&rate, &format, &channels);
  gOpen = true;
  return std::unique_ptr<MixerAudioBackend>(
      new MixerAudioBackend(Str(rate, " Hz, ", channels, channels == 1 ? " channel" : " channels"), kStartChannels));
}

MixerAudioBackend::MixerAudioBackend(std::string device, int channels) : device_(std::move(device)) {
  // Sized by the count the mixer returns, which can differ from the count asked for.
  channelVoice_.assign(static_cast<size_t>(Mix_AllocateChannels(channels)), 0);
  for (int c = 0; c < MixerChannels(); ++c) Mix_Volume(c, MIX_MAX_VOLUME);
  Mix_MasterVolume(MIX_MAX_VOLUME);
}

MixerAudioBackend::~MixerAudioBackend() {
  // Playback stops before its chunks are freed, and the chunks go before the mixer closes. gOpen
  // is cleared last, so OpenDevice refuses a new device until this one is gone.
  Mix_HaltChannel(-1);
  for (auto& [key, loaded] : chunks_) Mix_FreeChunk(loaded.chunk);
  chunks_.clear();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  gOpen = false;
}

Mix_Chunk* MixerAudioBackend::ChunkFor(const ClipRef& clip) {
  if (auto it = chunks_.find(clip.get()); it != chunks_.end()) return it->second.chunk;
  Mix_Chunk* chunk = nullptr;
  if (clip->HasSamples() && clip->sampleRate > 0) chunk = ChunkInDeviceFormat(*clip);
  if (!chunk && clip->HasSamples() && clip->sampleRate > 0) {
    std::vector<uint8_t> wav = WavImage(*clip);
    chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
    if (!chunk) log::Warning(Str("Sound: the clip '", clip->name, "' cannot be played: ", Mix_GetError()));
  }
  // A clip that cannot be played is remembered too, so it warns once rather than on every play.
  chunks_[clip.get()] = Loaded{clip, chunk};
  return chunk;
}

int MixerAudioBackend::FreeChannel() {
  for (int c = 0; c < MixerChannels(); ++c) {
    if (!Mix_Playing(c)) return c;
  }
  // Every channel is busy: more channels rather than cutting a sound off.
  const int first = MixerChannels();
  channelVoice_.assign(static_cast<size_t>(Mix_AllocateChannels(first * 2)), 0);
  for (auto& [voice, channel] : voiceChannel_) channelVoice_[static_cast<size_t>(channel)] = voice;
  for (int c = first; c < MixerChannels(); ++c) Mix_Volume(c, MIX_MAX_VOLUME);
  // The first added channel has not played yet and so is free: growing from 32 to 64 returns 32.
  // If the mixer could not grow, the result is -1.
  return first < MixerChannels() ? first : -1;
}

// Each call uses up an id, even when nothing starts. Such an id is not entered in voiceChannel_,
// so IsPlaying gives false for it and Stop and SetVolume leave the mixer alone.
int MixerAudioBackend::Play(ClipRef clip, float volume, bool loop) {
  const int id = nextId_++;
  if (!clip) return id;
  Mix_Chunk* chunk = ChunkFor(clip);
  if (!chunk) return id;
  const int channel = FreeChannel();
  if (channel < 0) {
    log::Warning(Str("Sound: no mixer channel is free for '", clip->name, "'"));
    return id;
  }
  // The volume goes on before the start so the first samples already play at it.
  Mix_Volume(channel, MixVolume(volume));
  if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
    log::Warning(Str("Sound: the clip '", clip->name, "' did not start: ", Mix_GetError()));
    return id;
  }
  // SetPaused acts on the channels playing at that moment, so a sound started during a pause has
  // to be paused here.
  if (paused_) Mix_Pause(channel);
  channelVoice_[static_cast<size_t>(channel)] = id;
  voiceChannel_[id] = channel;
  return id;
}

int MixerAudioBackend::ChannelOf(int voice) const {
  auto it = voiceChannel_.find(voice);
  // Both tables must agree, because channels are reused. If voice 7 ended on channel 3 and voice 9
  // took it over, channelVoice_[3] is 9, so a late Stop(7) gets -1 and does not cut off voice 9.
  if (it == voiceChannel_.end() || channelVoice_[static_cast<size_t>(it->second)] != voice) return -1;
  return it->second;
}

void MixerAudioBackend::Stop(int voice) {
  const int channel = ChannelOf(voice);
  if (channel >= 0) Mix_HaltChannel(channel);
  voiceChannel_.erase(voice);
}

bool MixerAudioBackend::IsPlaying(int voice) const {
  const int channel = ChannelOf(voice);
  return channel >= 0 && Mix_Playing(channel);
}

void MixerAudioBackend::SetVolume(int voice, float volume) {
  const int channel = ChannelOf(voice);
  if (channel >= 0) Mix_Volume(channel, MixVolume(volume));
}

void MixerAudioBackend::SetListenerVolume(float volume) { Mix_MasterVolume(MixVolume(volume)); }

void MixerAudioBackend::Update(double) {
  // Forget the voices that ended by themselves.
  for (auto it = voiceChannel_.begin(); it != voiceChannel_.end();) {
    // Mix_Playing still counts a paused channel as playing, so a pause does not drop its voices.
    if (IsPlaying(it->first)) {
      ++it;
    } else {
      it = voiceChannel_.erase(it);
    }
  }
}

void MixerAudioBackend::SetPaused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  if (paused) {
    Mix_Pause(-1);
  } else {
    Mix_Resume(-1);
  }
}

}  // namespace platform

// Module.cpp finds this symbol by name with dlsym, so it needs C linkage to stay unmangled; the
// table is static so the pointer outlives the call.
extern "C" const void* quorvel_mixer_module() {
  static const platform::MixerModule table = {platform::MixerAudioBackend::OpenDevice};
  return &table;
}
