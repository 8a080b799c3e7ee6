#pragma once

// The link trace for support: one line for every frame sent or received
// and every port event, appended to a file while it is switched on.
//
// A line is four fields separated by tabs: the milliseconds since the
// trace was switched on (a monotonic clock), the direction ("out", "in",
// "port"), the bytes in hexadecimal pairs separated by spaces (empty for a
// port event), and what they mean ("status: pager present", "read block
// 0x53", "ack 0x71", "CRC bad", "junk 3 bytes", "opened /dev/ttyUSB0").

#include <QElapsedTimer>
#include <QFile>
#include <QString>

#include <cstdint>
#include <functional>

class LinkTrace {
public:
  // Appends to the file from now on, beginning with a line that says when
  // (UTC), which program and version, and which port (`port`, empty while
  // none is open); false, with the reason, when it cannot be opened. Only
  // a regular file is taken, and never waited on. A file opened that takes
  // not even the first line is closed again through onFailure.
  bool Open(const QString& path, QString* reason = nullptr, const QString& port = {});
  void Close();
  bool IsOpen() const { return file_.isOpen(); }
  QString path() const { return path_; }

  void Sent(const uint8_t* frame, int count);
  // A whole frame as received, its sync bytes included.
  void Received(const uint8_t* frame, int count, bool crcGood);
  // Bytes that belonged to no frame.
  void Junk(const uint8_t* bytes, int count);
  void Event(const QString& what);

  // Called once when a line cannot be written (a full disk): the trace has
  // closed itself, the link goes on.
  std::function<void(const QString& path, const QString& reason)> onFailure;

private:
  // at: the line's time in ms since the trace started; by default now.
  void Line(const char* direction, const uint8_t* bytes, int count, const QString& meaning,
            qint64 at = -1);

  QFile file_;
  QString path_;
  QElapsedTimer clock_;
};

// What a frame (sync bytes included) says, as the trace writes it.
QString FrameMeaning(const uint8_t* frame, int count, bool sent);
