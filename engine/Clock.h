// The device clock, injectable. Game code asks the engine for "now" and never reads the system
// clock itself, so tests move a manual clock by hand and the headless backend can run on frame time.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>

namespace engine {

// A calendar date and time (no time zone attached: local or UTC as the caller says).
struct DateTime {
  int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0, millisecond = 0;

  static DateTime FromUnixMillis(int64_t ms);
  int64_t ToUnixMillis() const;
  int DayOfYear() const;   // 1..366
  int DayOfWeek() const;   // 0 = Sunday
  auto operator<=>(const DateTime&) const = default;
};

class IClock {
 public:
  virtual ~IClock() = default;
  // Wall clock, UTC, milliseconds since the Unix epoch.
  virtual int64_t UnixMillis() const = 0;
  // The device's offset from UTC in minutes (local = UTC + offset).
  virtual int UtcOffsetMinutes() const = 0;
  // The offset the device's zone has at another moment: across a daylight-saving change it
  // differs from today's.
  virtual int UtcOffsetMinutesAt(int64_t unixMillis) const = 0;
  // Monotonic seconds since start; what timers and the frame loop measure with.
  virtual double RealtimeSeconds() const = 0;
};

class SystemClock final : public IClock {
 public:
  SystemClock();
  int64_t UnixMillis() const override;
  int UtcOffsetMinutes() const override;
  int UtcOffsetMinutesAt(int64_t unixMillis) const override;
  double RealtimeSeconds() const override;

 private:
  int64_t startNanos_;
};

// A clock that moves only when told to: tests, and the headless backend's frame time. Its zone
// is a fixed offset, or a rule giving the offset at each moment (daylight saving).
class ManualClock final : public IClock {
 public:
  using Zone = std::function<int(int64_t unixMillis)>;
  explicit ManualClock(int64_t unixMillis = 1767225600000 /* 2026-01-01 */, int utcOffsetMinutes = 0)
      : unixMillis_(unixMillis), offset_(utcOffsetMinutes) {}
  int64_t UnixMillis() const override { return unixMillis_; }
  int UtcOffsetMinutes() const override { return UtcOffsetMinutesAt(unixMillis_); }
  int UtcOffsetMinutesAt(int64_t unixMillis) const override { return zone_ ? zone_(unixMillis) : offset_; }
  double RealtimeSeconds() const override { return realtime_; }
  void Advance(double seconds) {
    realtime_ += seconds;
    unixMillis_ += static_cast<int64_t>(seconds * 1000.0 + (seconds >= 0 ? 0.5 : -0.5));
  }
  void SetUnixMillis(int64_t ms) { unixMillis_ = ms; }
  void SetUtcOffsetMinutes(int minutes) {
    offset_ = minutes;
    zone_ = nullptr;
  }
  void SetZone(Zone zone) { zone_ = std::move(zone); }

 private:
  int64_t unixMillis_;
  int offset_;
  Zone zone_;
  double realtime_ = 0;
};

// The run's clock. Defaults to the system clock.
class Clock {
 public:
  static IClock& Get();
  static void Set(std::shared_ptr<IClock> clock);
  static int64_t UnixSeconds() { return Get().UnixMillis() / 1000; }
  static DateTime UtcNow() { return DateTime::FromUnixMillis(Get().UnixMillis()); }
  static DateTime LocalNow() {
    return DateTime::FromUnixMillis(Get().UnixMillis() + int64_t(Get().UtcOffsetMinutes()) * 60000);
  }
  // A moment as the device's wall clock shows it, in the offset of that moment.
  static DateTime LocalAt(int64_t unixMillis) {
    return DateTime::FromUnixMillis(unixMillis + int64_t(Get().UtcOffsetMinutesAt(unixMillis)) * 60000);
  }
  // The moment the device's wall clock shows `local`. A time skipped by a daylight-saving change
  // comes out as the moment the clock jumped over it (02:30 of a 02:00 -> 03:00 night is 03:30);
  // a time shown twice is its first showing.
  static int64_t UnixMillisOfLocal(const DateTime& local);
};

}  // namespace engine
