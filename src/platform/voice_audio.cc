// Voice.ini, the recordings read through libsndfile, the WAV bytes of a capture and the conversion
// of a part to the format of the message it is played in.
#include "platform/voice_audio.h"

#include <fcntl.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstring>

namespace euhfc {

namespace {

std::string Trimmed(std::string_view text) {
  size_t from = 0, to = text.size();
  while (from < to && std::isspace(static_cast<unsigned char>(text[from]))) ++from;
  while (to > from && std::isspace(static_cast<unsigned char>(text[to - 1]))) --to;
  return std::string(text.substr(from, to - from));
}

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// The file's rate and channel count must be ones a sound device can be set to.
constexpr int kLowestRate = 1000;
constexpr int kHighestRate = 384000;
constexpr int kMostChannels = 8;

LoadedRecording Refused(const std::string& path, std::string_view why) {
  LoadedRecording out;
  out.status = RecordingStatus::Refused;
  out.problem = RecordingName(path) + why.data();
  return out;
}

// The open file as libsndfile reads it; the descriptor is closed with it.
LoadedRecording ReadSoundFile(const std::string& path, int fd) {
  SF_INFO info{};
  SNDFILE* file = sf_open_fd(fd, SFM_READ, &info, SF_TRUE);
  if (file == nullptr) return Refused(path, ": damaged or no sound file");
  LoadedRecording out = Refused(path, "");
  if (info.samplerate < kLowestRate || info.samplerate > kHighestRate || info.channels < 1 ||
      info.channels > kMostChannels) {
    out.problem += ": rate or channels out of range";
  } else if (info.frames <= 0) {
    out.problem += ": no sound in it";
  } else if (info.frames > int64_t{kRecordingSecondsLimit} * info.samplerate) {
    out.problem += ": over " + std::to_string(kRecordingSecondsLimit) + " s";
  } else if (info.frames * info.channels * 2 > kRecordingByteLimit) {
    // A packed file (FLAC, Ogg) under the byte cap may still unpack to more than it.
    out.problem += ": over " + std::to_string(kRecordingByteLimit >> 20) + " MB";
  } else {
    Recording& r = out.recording;
    r.rate = info.samplerate;
    r.channels = info.channels;
    r.samples.resize(static_cast<size_t>(info.frames) * static_cast<size_t>(info.channels));
    r.frames = sf_readf_short(file, r.samples.data(), info.frames);
    if (r.frames <= 0) {
      out.problem += ": damaged or no sound file";
      r = Recording{};
    } else {
      r.samples.resize(static_cast<size_t>(r.frames) * static_cast<size_t>(r.channels));
      r.durationMs = static_cast<int>(r.frames * 1000 / r.rate);
      out.status = RecordingStatus::Loaded;
      out.problem.clear();
    }
  }
  sf_close(file);
  return out;
}

void PutLittle(std::string& to, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) to.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

}  // namespace

VoiceSettings ReadVoiceIni(const std::vector<std::string>& lines) {
  VoiceSettings settings;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string line = Trimmed(lines[i]);
    if (line.empty() || line[0] == ';' || line[0] == '#') continue;
    const size_t equals = line.find('=');
    const std::string key = equals == std::string::npos ? "" : Upper(Trimmed(line.substr(0, equals)));
    if (key.empty()) {
      if (settings.firstBadLine == 0) settings.firstBadLine = static_cast<int>(i + 1);
      continue;
    }
    const std::string value = Trimmed(line.substr(equals + 1));
    if (key == "OUTPUT" || key == "INPUT") {
      // An empty name keeps the default: "Output =" is a line half filled in, not a device.
      if (!value.empty()) (key == "OUTPUT" ? settings.output : settings.input) = value;
    } else {
      settings.otherKeys.emplace_back(key, value);
    }
  }
  return settings;
}

std::string RecordingName(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

LoadedRecording LoadRecording(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return LoadedRecording{};  // Missing
  const std::string kind = NotAFileKind(path);
  if (!kind.empty()) return Refused(path, (" is " + kind + ": not played").c_str());
  // O_NONBLOCK: a FIFO put under the name after the look above must not hold the open up.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    if (errno == ENOENT) return LoadedRecording{};
    return Refused(path, (std::string(": cannot be read (") + std::strerror(errno) + ")").c_str());
  }
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return Refused(path, " is no regular file: not played");
  }
  if (st.st_size == 0) {
    ::close(fd);
    return Refused(path, ": empty");
  }
  if (st.st_size > kRecordingByteLimit) {
    ::close(fd);
    return Refused(path, (": over " + std::to_string(kRecordingByteLimit >> 20) + " MB").c_str());
  }
  return ReadSoundFile(path, fd);
}

std::string WavFileBytes(const std::vector<int16_t>& samples, int rate, int channels) {
  const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
  std::string out;
  out.reserve(44 + dataBytes);
  out += "RIFF";
  PutLittle(out, 36 + dataBytes, 4);
  out += "WAVEfmt ";
  PutLittle(out, 16, 4);  // the format chunk's size
  PutLittle(out, 1, 2);   // PCM
  PutLittle(out, static_cast<uint32_t>(channels), 2);
  PutLittle(out, static_cast<uint32_t>(rate), 4);
  PutLittle(out, static_cast<uint32_t>(rate * channels * 2), 4);  // bytes a second
  PutLittle(out, static_cast<uint32_t>(channels * 2), 2);         // bytes a frame
  PutLittle(out, 16, 2);
  out += "data";
  PutLittle(out, dataBytes, 4);
  for (int16_t s : samples) PutLittle(out, static_cast<uint16_t>(s), 2);
  return out;
}

std::optional<IoError> SaveCapture(Platform& p, const VoiceRecorder& recorder, const std::string& path) {
  return TryReplaceFileBytes(p, path, WavFileBytes(recorder.samples, recorder.rate, 1));
}

// A part of a spoken call recorded at another rate or channel count than the message's first part:
// channels mixed down (or the one channel copied), the rate changed by linear interpolation.
Recording ConvertRecording(const Recording& from, int rate, int channels) {
  if (from.rate == rate && from.channels == channels) return from;
  Recording out;
  out.rate = rate;
  out.channels = channels;
  if (from.frames <= 0 || from.rate <= 0 || from.channels <= 0 || rate <= 0 || channels <= 0 ||
      from.samples.size() < static_cast<size_t>(from.frames * from.channels))
    return out;  // nothing to convert
  out.frames = from.frames * rate / from.rate;
  out.samples.resize(static_cast<size_t>(out.frames) * static_cast<size_t>(channels));
  auto mono = [&](int64_t frame) {
    int sum = 0;
    for (int c = 0; c < from.channels; ++c) sum += from.samples[static_cast<size_t>(frame * from.channels + c)];
    return static_cast<double>(sum) / from.channels;
  };
  for (int64_t f = 0; f < out.frames; ++f) {
    const double at = static_cast<double>(f) * from.rate / rate;
    const int64_t left = std::min<int64_t>(static_cast<int64_t>(at), from.frames - 1);
    const int64_t right = std::min<int64_t>(left + 1, from.frames - 1);
    const double share = at - static_cast<double>(left);
    for (int c = 0; c < channels; ++c) {
      double a, b;
      if (from.channels == channels) {
        a = from.samples[static_cast<size_t>(left * channels + c)];
        b = from.samples[static_cast<size_t>(right * channels + c)];
      } else {
        a = mono(left);
        b = mono(right);
      }
      const double v = a + (b - a) * share;
      out.samples[static_cast<size_t>(f * channels + c)] =
          static_cast<int16_t>(std::clamp(v, -32768.0, 32767.0));
    }
  }
  out.durationMs = static_cast<int>(out.frames * 1000 / rate);
  return out;
}

int LevelOfPeak(int peak) {
  if (peak <= 0) return 0;
  // -60 dBFS to full scale over 0..100: a voice at -30 dBFS stands at half the bar.
  const double db = 20.0 * std::log10(std::min(peak, 32767) / 32767.0);
  return std::clamp(static_cast<int>(std::lround((db + 60.0) * 100.0 / 60.0)), 0, 100);
}

}  // namespace euhfc
