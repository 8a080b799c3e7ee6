// Cradle simulator: plays the desk cradle and a pager on a pseudo-terminal,
// so the program (and its tests) can be run without hardware. The first line
// of its output is the device path to open. See --help.

#include "image/address_record.h"
#include "image/image_buffer.h"
#include "image/pll_block.h"
#include "link/frames.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <string>
#include <sys/prctl.h>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// Plays a cradle on the master end of a pseudo-terminal. main parses the options, opens and prints
// the lines, and runs one process per cradle. In each, Serve fills the pager's image and loops: it
// lets timed events happen, reads bytes, feeds them to a FrameParser and hands each frame with a
// valid CRC to Cradle, which answers from that image. Faults are chosen from the options at the
// point where an answer is made. Timed events share the thread with the answers, so a delayed
// answer holds them up too.
const char* kHelp = R"(cradle-sim: a simulated Vodoreruze cradle with a pager in it.

Prints the path of its pseudo-terminal on the first line of its output; open
that path as the cradle's serial port (pagerprog finds it when the path is in
PAGERPROG_EXTRA_PORTS). Runs until killed; after --hangup-after its line is
down, its path still taken.

Pager:
  --image FILE            serve this 1024-byte image (default: a built-in one)
  --save FILE             write the image to FILE after every completed write
  --absent                no pager in the cradle: status polls answer "0"
  --identity N            identity code in the "H" answer (default 1)
  --firmware M[.m]        firmware version in the "H" answer (default 3; with
                          .m the answer carries the minor byte too)
Faults:
  --silent                never answer anything
  --drop-block N          do not answer the read request for block N
  --bad-crc-block N       answer block N with a wrong CRC
  --wrong-block           answer every read request with the next block
  --remove-during-read N  answer the read request for block N with "0"
  --remove-during-write N answer write block N with "0" (pager removed)
  --write-failed          report "K" (store failed) after the last block
  --verify-failed         report "M" (verify failed) after a stored image
  --no-results            report nothing after the last block
  --junk                  send junk bytes before every answer
  --babble MS             send a stray byte every MS milliseconds, answering
                          or not (a faulty adapter: the line never falls
                          silent)
  --unsolicited-present   send a pager-present frame after the first frame
  --delay MS              wait MS milliseconds before every answer
Timing:
  --tick-ms N             the program's tick period, when shorter than the
                          real 40 ms (PAGERPROG_TICK_MS): the simulator's own
                          delays shrink in proportion
Series:
  --series                after each stored and verified write the pager is
                          taken out ("0" after 300 ms) and the next one put
                          in ("1" 300 ms later), its serial number one up
  --series-fail N         the Nth pager of a series (from 1) fails its store
  --factory-serial        every pager comes with serial 00000000, as out of
                          the box
  --take-out-after MS     the pager is taken out ("0") MS milliseconds after
                          it first identified itself, and none is put in
  --hangup-after N        close the line after answering N frames
Several cradles:
  --cradles N             play N cradles at once, each on a pseudo-terminal
                          of its own (their paths one a line, in order), each
                          with its own pagers: serials SIM00001... on the
                          first, S0200001... on the second, and so on
  --first-cradle C        number the cradles (and their serials) from C:
                          separate simulators, each killable alone
  --verbose               describe every frame on standard error
)";

// In the fields that start at -1 a negative value means "off", because 0 is a real value there:
// block 0 can be dropped, and a pager can be taken out after 0 ms.
struct Options {
  std::string image;
  std::string save;
  bool absent = false;
  int identity = 1;
  int major = 3;
  int minor = -1;
  bool silent = false;
  int dropBlock = -1;
  int badCrcBlock = -1;
  bool wrongBlock = false;
  int removeDuringRead = -1;
  int removeDuringWrite = -1;
  bool writeFailed = false;
  bool verifyFailed = false;
  bool noResults = false;
  bool junk = false;
  bool unsolicited = false;
  int delayMs = 0;
  int babbleMs = 0;
  int hangupAfter = -1;
  bool verbose = false;
  bool series = false;
  bool factorySerial = false;
  int seriesFail = -1;
  int takeOutAfterMs = -1;
  int tickMs = 40;
  int cradles = 1;
  int cradle = 1; // which of them this process plays (--first-cradle)

  // One of the simulator's own delays, given for the real tick period.
  std::chrono::milliseconds Scaled(int ms) const
  {
    // Multiplies before dividing: at a 10 ms tick, 300 ms becomes 75, while tickMs / 40 alone
    // would be 0. The result rounds down, so 20 ms at a 1 ms tick gives 0, and a caller that needs
    // some wait adds its own minimum.
    return std::chrono::milliseconds(ms * tickMs / 40);
  }
};

// Each table pairs an option's name with a pointer into o, so a plain new option needs a field, a
// table entry and its help text. Ranges are checked after the loop because --cradles and
// --first-cradle may come in either order. False means the reason is already on standard error;
// --help exits on the spot.
bool ParseOptions(int argc, char** argv, Options& o)
{
  const std::pair<const char*, bool*> switches[] = {{"--absent", &o.absent},
                                                    {"--silent", &o.silent},
                                                    {"--wrong-block", &o.wrongBlock},
                                                    {"--write-failed", &o.writeFailed},
                                                    {"--verify-failed", &o.verifyFailed},
                                                    {"--no-results", &o.noResults},
                                                    {"--junk", &o.junk},
                                                    {"--unsolicited-present", &o.unsolicited},
                                                    {"--verbose", &o.verbose},
                                                    {"--series", &o.series},
                                                    {"--factory-serial", &o.factorySerial}};
  const std::pair<const char*, int*> numbers[] = {{"--identity", &o.identity},
                                                  {"--drop-block", &o.dropBlock},
                                                  {"--bad-crc-block", &o.badCrcBlock},
                                                  {"--remove-during-read", &o.removeDuringRead},
                                                  {"--remove-during-write", &o.removeDuringWrite},
                                                  {"--delay", &o.delayMs},
                                                  {"--babble", &o.babbleMs},
                                                  {"--hangup-after", &o.hangupAfter},
                                                  {"--series-fail", &o.seriesFail},
                                                  {"--take-out-after", &o.takeOutAfterMs},
                                                  {"--cradles", &o.cradles},
                                                  {"--first-cradle", &o.cradle},
                                                  {"--tick-ms", &o.tickMs}};
  const std::pair<const char*, std::string*> paths[] = {{"--image", &o.image}, {"--save", &o.save}};

  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      std::fputs(kHelp, stdout);
      std::exit(0);
    }
    // Stays false also for an option that lacks its value, so one message covers both cases.
    bool known = false;
    for (const auto& [name, flag] : switches)
      if (a == name) {
        *flag = true;
        known = true;
      }
    // The options below take a value.
    const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
    for (const auto& [name, number] : numbers)
      if (a == name && value) {
        *number = std::atoi(value);
        known = true;
        // Steps over the value, which would otherwise be looked up as an option itself.
        ++i;
      }
    for (const auto& [name, path] : paths)
      if (a == name && value) {
        *path = value;
        known = true;
        ++i;
      }
    if (a == "--firmware" && value) {
      // For "3.2" atoi stops at the dot and gives 3, and the text after the dot gives 2. A plain
      // "3" leaves minor at -1.
      o.major = std::atoi(value);
      if (const char* dot = std::strchr(value, '.'))
        o.minor = std::atoi(dot + 1);
      known = true;
      ++i;
    }
    if (!known) {
      std::fprintf(stderr, "cradle-sim: unknown option or missing value: %s (see --help)\n",
                   a.c_str());
      return false;
    }
  }
  if (o.tickMs < 1 || o.tickMs > 40) {
    std::fprintf(stderr, "cradle-sim: --tick-ms takes 1 to 40\n");
    return false;
  }
  if (o.babbleMs < 0) {
    std::fprintf(stderr, "cradle-sim: --babble takes a period in milliseconds\n");
    return false;
  }
  // The sum bounds the highest cradle number: --first-cradle 98 with 2 cradles plays 98 and 99,
  // and 100 still passes. Two digits at most keep SerialOf's text at eight characters.
  if (o.cradles < 1 || o.cradle < 1 || o.cradle + o.cradles > 100) {
    std::fprintf(stderr, "cradle-sim: --cradles and --first-cradle number 1 to 99 cradles\n");
    return false;
  }
  return true;
}

void PutText(uint8_t* image, int offset, const char* text)
{
  // Image texts are fixed-length fields, never terminated.
  std::copy_n(text, std::strlen(text), image + offset);
}

// The serial of a cradle's nth pager: each cradle's pagers their own.
std::string SerialOf(int cradle, int pager)
{
  // Both forms come to eight characters, the number the callers copy into the image: pager 1 of
  // cradle 2 is S0200001. The modulo holds the pager's part to five digits, so 100000 starts over
  // at 00000.
  char serial[16];
  if (cradle == 1)
    std::snprintf(serial, sizeof serial, "SIM%05d", pager % 100000);
  else
    std::snprintf(serial, sizeof serial, "S%02d%05d", cradle, pager % 100000);
  return serial;
}

// A pager as it might come out of a box: valid check values, eight
// addresses, 457 MHz.
void DefaultImage(ImageBuffer& buffer)
{
  // The whole image is cleared first, so offsets not set below are 0 and nothing of an earlier
  // pager survives. Step relies on this when it puts in the next one.
  uint8_t* image = buffer.outgoing();
  std::memset(image, 0, imagemap::kImageSize);
  PutText(image, 1, "SIM00001");
  image[10] = 0x25;
  image[13] = 77;
  const uint8_t tones[14] = {0xFF, 0xFC, 0xCF, 0xFC, 0xCC, 0xC0, 0x26,
                             0x4C, 0xA0, 0x00, 0x80, 0x00, 0xD1, 0xB1};
  std::memcpy(image + 14, tones, sizeof tones);
  image[28] = 0x21;
  image[29] = 20;
  image[31] = 0x07;
  image[33] = 10;
  image[34] = 0x48;
  PutText(image, 35, "9530");
  image[39] = 0x88;
  image[40] = 0x02;
  image[41] = 0x51;
  image[43] = 0xB6;
  image[44] = 240;
  PutText(image, 46, " SIMULATED PG ");
  for (int n = 0; n < 8; ++n)
    image[60 + n] = 0x55;
  PutText(image, 68, "+-*");
  // The nine-character titles fill bytes 72 to 215, right up to the two-byte entries that start at
  // 216. The tenth char of title is for snprintf's terminator, which PutText leaves out.
  for (int k = 0; k < 16; ++k) {
    char title[10];
    std::snprintf(title, sizeof title, "FOLDER %02d", k);
    PutText(image, 72 + 9 * k, title);
    image[216 + 2 * k] = 255;
  }
  image[248] = 1;
  image[250] = 0x13;
  image[252] = 0x53;
  image[253] = 0x04;
  image[254] = 0x24;
  const auto pll = EncodePllBlock(457.0, 0, Sm5170);
  std::memcpy(image + 256, pll.data(), pll.size());
  // The addresses run from 2004000 to 2004056 in steps of 8, their records four bytes apart from
  // offset 262.
  for (int k = 0; k < 8; ++k) {
    const auto record = EncodeAddressRecord(k, {true, uint32_t(2004000 + 8 * k)});
    std::memcpy(image + 262 + 4 * k, record.data(), record.size());
  }
  image[294] = 0x02;
  image[295] = 0x84;
  image[296] = 0xEF;
  image[297] = 0x95;
  PutText(image, 307, "PAGER DISABLED! CALL SERVICE PROVIDER!  ");
  // Has to come after the last change to the image. Serve and Step overwrite the serial afterwards
  // and therefore seal again.
  SealOutgoingImage(buffer);
}

// Tells the parser which command bytes to take: 0x60 to 0x6F ask for a block, 0x70 to 0x7F write
// one, with the block number in the low four bits. Handle's last branch treats whatever is left
// over as a write, so a command added here needs its own branch there.
bool SimulatorCommand(uint8_t c)
{
  return c == CmdStatusPoll || c == CmdIdentify || c == CmdEnd || (c >= 0x60 && c <= 0x7F);
}

// One cradle and the pager in it, used from a single thread. image_ must be filled before the
// first Handle; Step and Babble are then called between reads. The options are held by reference
// and must outlive the cradle, and the descriptor is borrowed: Serve closes it.
class Cradle {
public:
  Cradle(const Options& o, int master) : o_(o), master_(master) {}

  // Answers one frame from the program; false once the line is to hang up.
  bool Handle(const FrameParser& frame)
  {
    const uint8_t c = frame.command();
    if (o_.verbose)
      std::fprintf(stderr, "cradle-sim: got %02X (%d data bytes)\n", c, frame.length());
    // Leaves before the count below, so these frames do not bring --hangup-after any nearer.
    if (o_.silent || c == CmdEnd)
      return true;
    if (o_.unsolicited && !sentUnsolicited_) {
      sentUnsolicited_ = true;
      Send(AnsPagerPresent, nullptr, 0);
    }
    if (o_.delayMs > 0)
      std::this_thread::sleep_for(std::chrono::milliseconds(o_.delayMs));
    if (c == CmdStatusPoll) {
      // The option means absent for the whole run, while present_ follows pagers being taken out
      // and put in. Only this branch looks at either.
      Send(o_.absent || !present_ ? AnsPagerAbsent : AnsPagerPresent, nullptr, 0);
    } else if (c == CmdIdentify) {
      // The time runs from the first identify; the flag keeps later ones from pushing the removal
      // back.
      if (o_.takeOutAfterMs >= 0 && !outScheduled_) {
        outScheduled_ = true;
        outAt_ = std::chrono::steady_clock::now() + o_.Scaled(o_.takeOutAfterMs);
      }
      // A minor of -1 turns into 255 here, but the length of 2 keeps it out of the frame.
      const uint8_t data[3] = {uint8_t(o_.identity), uint8_t(o_.major), uint8_t(o_.minor)};
      Send(AnsIdentity, data, o_.minor >= 0 ? 3 : 2);
    } else if (c >= 0x60 && c <= 0x6F) {
      ReadBlock(c & 0x0F);
    } else {
      WriteBlock(c & 0x0F, frame.data());
    }
    // Counts frames handled, so a request left unanswered by --drop-block counts too. With
    // --hangup-after 3 the third frame is still answered, then 3 < 3 fails and Serve drops the
    // line.
    return o_.hangupAfter < 0 || ++answered_ < o_.hangupAfter;
  }

private:
  void ReadBlock(int n)
  {
    if (n == o_.dropBlock)
      return;
    if (n == o_.removeDuringRead) {
      Send(AnsPagerAbsent, nullptr, 0);
      return;
    }
    // The answer names the block it really carries, so --wrong-block gives a well-formed frame: a
    // request for block 3 gets 0x64 with block 4's data, and the last block wraps to 0. The bad
    // CRC goes by the number asked for.
    const int served = o_.wrongBlock ? (n + 1) % kBlocks : n;
    Send(uint8_t(0x60 + served), image_.outgoing() + kBlockBytes * served, kBlockBytes,
         n == o_.badCrcBlock);
  }

  void WriteBlock(int n, const uint8_t* data)
  {
    if (n == o_.removeDuringWrite) {
      Send(AnsPagerAbsent, nullptr, 0);
      return;
    }
    // Blocks gather apart from image_, which changes only when the store succeeds. A read in the
    // middle of a write still gets the old image.
    std::memcpy(written_.data() + kBlockBytes * n, data, kBlockBytes);
    Send(uint8_t(0x70 + n), nullptr, 0);
    if (n != kBlocks - 1 || o_.noResults)
      return;
    // pager_ counts from 1, so the default of -1 never matches. A failed store leaves the image
    // and the saved file as they were, yet a series still moves on to its next pager.
    if (o_.writeFailed || pager_ == o_.seriesFail) {
      Send(AnsWriteFailed, nullptr, 0);
      ScheduleNextPager();
      return;
    }
    std::memcpy(image_.outgoing(), written_.data(), written_.size());
    if (!o_.save.empty()) {
      std::ofstream out(o_.save, std::ios::binary | std::ios::trunc);
      out.write(reinterpret_cast<const char*>(written_.data()), std::streamsize(written_.size()));
    }
    Send(AnsWriteSucceeded, nullptr, 0);
    // By now the image is stored and saved, even when the verify is reported as failed.
    Send(o_.verifyFailed ? AnsVerifyFailed : AnsVerifySucceeded, nullptr, 0);
    ScheduleNextPager();
  }

  // A series: out with this pager, in with the next.
  void ScheduleNextPager()
  {
    if (!o_.series)
      return;
    // At the real tick the pager goes after 300 ms and the next comes at 600; at a 10 ms tick that
    // is 75 and 150.
    takeOutAt_ = std::chrono::steady_clock::now() + o_.Scaled(300);
    putInAt_ = takeOutAt_ + o_.Scaled(300);
    changing_ = true;
  }

public:
  // Called between reads of the line: the series' pager changes when due.
  void Step()
  {
    // This removal has its own flag and deadline and leaves changing_ alone, so by itself it
    // brings no next pager.
    if (outScheduled_ && present_ && std::chrono::steady_clock::now() >= outAt_) {
      outScheduled_ = false;
      present_ = false;
      Send(AnsPagerAbsent, nullptr, 0);
    }
    if (!changing_)
      return;
    const auto now = std::chrono::steady_clock::now();
    // At most one of the two changes happens per call. If a long delay has let both deadlines
    // pass, the program still sees "0" first and "1" on the next call.
    if (present_ && now >= takeOutAt_) {
      present_ = false;
      Send(AnsPagerAbsent, nullptr, 0);
    } else if (!present_ && now >= putInAt_) {
      present_ = true;
      changing_ = false;
      ++pager_;
      // Each later pager starts from the built-in image, also when the first one came from
      // --image.
      DefaultImage(image_);
      const std::string serial =
          o_.factorySerial ? std::string("00000000") : SerialOf(o_.cradle, pager_);
      std::memcpy(image_.outgoing() + 1, serial.data(), 8);
      SealOutgoingImage(image_);
      Send(AnsPagerPresent, nullptr, 0);
    }
  }

private:
  void Send(uint8_t command, const uint8_t* data, int length, bool badCrc = false)
  {
    if (o_.junk) {
      const uint8_t junk[] = {0x7E, 0x13, 0x7E, 0x7E, 0x21, 0x55};
      Write(junk, sizeof junk);
    }
    TxBuffer tx;
    BuildFrame(tx, command, data, length);
    // Flipping all bits changes the byte whatever it was, for example 0x3C to 0xC3, while the
    // command, data and length stay right.
    if (badCrc)
      tx.TxFrame[size_t(tx.TxFrameLength - 1)] ^= 0xFF;
    Write(tx.TxFrame.data(), tx.TxFrameLength);
    if (o_.verbose)
      std::fprintf(stderr, "cradle-sim: sent %02X (%d data bytes)\n", command, length);
  }

public:
  // A stray byte when one is due: never a sync byte, so it makes no frame.
  void Babble()
  {
    if (o_.babbleMs <= 0)
      return;
    const auto now = std::chrono::steady_clock::now();
    if (now < nextBabble_)
      return;
    const uint8_t stray = 0x55;
    Write(&stray, 1);
    // Counted from now and not from the missed deadline, so a long pause is followed by one stray
    // byte, not a burst. The floor is for short periods: 10 ms at a 1 ms tick scales to 0.
    nextBabble_ = now + std::max(std::chrono::milliseconds(1), o_.Scaled(o_.babbleMs));
  }

private:
  // The master is non-blocking, so a write may take some of the bytes or none. The loop moves on
  // by what was taken and, when there is no room, waits up to 100 ms at a time before it tries
  // again. Any error other than EAGAIN or EINTR drops the remaining bytes.
  void Write(const uint8_t* bytes, int count)
  {
    while (count > 0) {
      const ssize_t n = write(master_, bytes, size_t(count));
      if (n < 0) {
        if (errno == EAGAIN || errno == EINTR) {
          pollfd out{master_, POLLOUT, 0};
          poll(&out, 1, 100);
          continue;
        }
        return;
      }
      bytes += n;
      count -= int(n);
    }
  }

public:
  ImageBuffer image_;

private:
  const Options& o_;
  int master_;
  std::array<uint8_t, imagemap::kImageSize> written_{};
  bool sentUnsolicited_ = false;
  int answered_ = 0;
  bool present_ = true;
  bool changing_ = false;
  int pager_ = 1;
  std::chrono::steady_clock::time_point takeOutAt_;
  std::chrono::steady_clock::time_point putInAt_;
  // Starts at the clock's epoch, so the first Babble call sends at once.
  std::chrono::steady_clock::time_point nextBabble_;
  bool outScheduled_ = false;
  std::chrono::steady_clock::time_point outAt_;
};

// A missing or short file yields too few bytes and fails; of a longer one the first kImageSize
// bytes are used. The image is not sealed here, so its check values are served as the file has
// them.
bool LoadImage(const std::string& path, ImageBuffer& buffer)
{
  std::ifstream in(path, std::ios::binary);
  in.read(reinterpret_cast<char*>(buffer.outgoing()), imagemap::kImageSize);
  return in.gcount() == imagemap::kImageSize;
}

// One pseudo-terminal, raw, its far end held open so that the line stays
// up while the program closes and opens it again.
struct Line {
  int master = -1;
  int slave = -1;
  std::string path;
};

bool OpenLine(Line& line)
{
  line.master = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
  // The far end can be opened only once it has been granted and unlocked.
  if (line.master < 0 || grantpt(line.master) != 0 || unlockpt(line.master) != 0) {
    std::perror("cradle-sim: pseudo-terminal");
    return false;
  }
  // ptsname returns a static buffer that the next call overwrites, so the name is copied.
  line.path = ptsname(line.master);
  line.slave = open(line.path.c_str(), O_RDWR | O_NOCTTY);
  termios tio{};
  tcgetattr(line.slave, &tio);
  // Without raw mode the terminal layer would echo the simulator's own frames back to it and
  // translate some control bytes.
  cfmakeraw(&tio);
  tcsetattr(line.slave, TCSANOW, &tio);
  return true;
}

// Plays one cradle on its line until the line is to drop.
int Serve(const Options& options, const Line& line)
{
  Cradle cradle(options, line.master);
  // Only the built-in image is given a serial; an image from a file keeps its own, even with
  // --factory-serial.
  if (options.image.empty()) {
    DefaultImage(cradle.image_);
    const std::string serial =
        options.factorySerial ? std::string("00000000") : SerialOf(options.cradle, 1);
    std::memcpy(cradle.image_.outgoing() + 1, serial.data(), 8);
    SealOutgoingImage(cradle.image_);
  } else if (!LoadImage(options.image, cradle.image_)) {
    std::fprintf(stderr, "cradle-sim: %s does not hold 1024 bytes\n", options.image.c_str());
    return 1;
  }

  FrameParser parser(SimulatorCommand);
  uint8_t buffer[256];
  // A babbling line is looked at as often as it babbles.
  int wait = int(options.Scaled(50).count()) + 1;
  // At the real tick the wait is 51 ms, and --babble 10 lowers it to 10. The floor of 1 keeps poll
  // from returning at once, which would make the loop spin.
  if (options.babbleMs > 0)
    wait = std::min(wait, std::max(1, int(options.Scaled(options.babbleMs).count())));
  while (true) {
    cradle.Step();
    cradle.Babble();
    pollfd in{line.master, POLLIN, 0};
    if (poll(&in, 1, wait) <= 0)
      continue;
    const ssize_t n = read(line.master, buffer, sizeof buffer);
    // poll can report a line that is down as ready straight away, so the pause keeps the loop from
    // spinning.
    if (n <= 0) {
      std::this_thread::sleep_for(options.Scaled(20));
      continue;
    }
    for (ssize_t i = 0; i < n; ++i) {
      // Feed returns true on the byte that completes a frame, and one read may hold several. A
      // frame with a bad CRC gets no answer.
      if (!parser.Feed(buffer[i]) || !FrameCrcValid(parser))
        continue;
      if (!cradle.Handle(parser)) {
        // Let the last answer reach the other side's reader before the line
        // drops (a reader's thread, not the program's tick: not scaled).
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        close(line.master);
        // The far end's name stays taken until the simulator is killed:
        // a program that looks for the cradle again at that path finds a
        // line that is down, never another simulator's line that took the
        // freed name.
        while (true)
          pause();
      }
    }
  }
}

} // namespace

int main(int argc, char** argv)
{
  Options options;
  if (!ParseOptions(argc, argv, options))
    return 2;
  // With the signal ignored, writing to a pipe whose reader has gone returns an error instead of
  // ending the simulator.
  std::signal(SIGPIPE, SIG_IGN);

  // Every line made and named before any is played, so that the paths come
  // in the cradles' order.
  std::vector<Line> lines(size_t(options.cradles));
  for (Line& line : lines)
    if (!OpenLine(line))
      return 1;
  for (const Line& line : lines)
    std::printf("%s\n", line.path.c_str());
  // Into a pipe the paths would sit in stdio's buffer, and since serving does not end by itself
  // the reader would wait for them in vain.
  std::fflush(stdout);

  // The first cradle is played here, each other one by a process of its
  // own that ends with this one.
  const pid_t parent = getpid();
  const int first = options.cradle;
  for (int c = 2; c <= options.cradles; ++c) {
    if (fork() != 0)
      continue;
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    // The parent may have ended before prctl took effect, and then no signal would come. A changed
    // parent id shows that.
    if (getppid() != parent)
      _exit(0);
    // With --first-cradle 5 and --cradles 3, the parent plays 5 and the children 6 and 7. The
    // change stays in the child's copy of the options.
    options.cradle = first + c - 1;
    // fork copies the descriptors of every line. A copy left open here would keep another cradle's
    // line up after that cradle has closed its master for --hangup-after.
    for (int other = 0; other < options.cradles; ++other)
      if (other != c - 1) {
        close(lines[size_t(other)].master);
        close(lines[size_t(other)].slave);
      }
    _exit(Serve(options, lines[size_t(c - 1)]));
  }
  // Done only after the last fork, since each child needs its own line still open to inherit it.
  for (size_t other = 1; other < lines.size(); ++other) {
    close(lines[other].master);
    close(lines[other].slave);
  }
  return Serve(options, lines.front());
}
