#pragma once

// The protocol engine of the pager link: the 40 ms tick drains the receive
// ring through the frame parser and counts silence; the dispatcher acts on
// each frame by the link state; the two menu commands read the pager's image
// into the settings or write the settings into the pager.

#include "link/frames.h"
#include "link/port.h"
#include "link/rx_ring.h"

#include <cstdint>

class Fields;

// What the engine needs from the window besides the fields.
class LinkWindow {
public:
  virtual ~LinkWindow() = default;
  // Read and Write menu items.
  virtual void SetTransferMenus(bool on) = 0;
  // File and Help menus.
  virtual void SetMainMenus(bool on) = 0;
  // Help > Repair: write the window's own hardware settings.
  virtual bool RepairTicked() const = 0;
};

enum class LinkStates : uint8_t { Idle = 0, Identify = 1, Reading = 2, Writing = 3 };

class PagerLink {
public:
  // Ticks without received bytes before a time-out: 96 x 40 ms = 3.84 s.
  static constexpr int kSilenceTicks = 96;

  PagerLink(Fields& f, LinkWindow& window, Port& port, RxRing& ring);

  // One 40 ms tick: parse what arrived, then the time-out rules.
  void Com_clockTimer();
  // Acts on the complete frame in the parser.
  void DispatchFrame();

  void ReadFromPagerClick();
  void WriteToPagerClick();
  void read_write_stopClick();
  void FinishRead(bool ok);
  void FinishWrite(bool ok);
  void ShowTransferBusy(bool on);
  void ApplyFirmwareVersion();
  // Builds a command frame in TxFrame and sends it.
  bool SendCommand(uint8_t command);

  Port& port() { return port_; }
  RxRing& ring() { return ring_; }

  LinkStates LinkState = LinkStates::Idle;
  uint8_t ReadBlockCommand = CmdReadBlock;
  uint8_t WriteBlockCommand = CmdWriteBlock;
  uint8_t RetryCount = 0;
  uint8_t SilenceTicks = 0;
  bool TimedOut = false;
  bool SkipNextPoll = false;
  bool Probing = false;
  bool ProbeAnswered = false;
  bool ReadForWrite = false;
  bool PagerJustConnected = false;

  FrameParser parser;
  TxBuffer tx;

private:
  void TimeOutRules();
  void IdentitySteps();
  void ReadBlockSteps();
  void AcknowledgementSteps();
  void TakeHardwareSettings();
  void SendTxFrame();

  Fields& f_;
  LinkWindow& window_;
  Port& port_;
  RxRing& ring_;
};
