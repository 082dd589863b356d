/*
 * Stands in for the hidapi library: the hid_* functions at the end answer from emulated bases kept
 * in one process-wide Emulator, guarded by its mutex. Tests set bases and faults up through the
 * BaseEmulator functions, and a preloaded copy sets itself up from environment variables. A read
 * returns a 65-byte state report, and a feature read returns one of four settings records. Each
 * written report is logged, and an output report can change a setting, save settings to flash,
 * reboot the base or drop it off the bus. A base's generation number changes whenever it goes off
 * the bus, so handles opened earlier fail from then on.
 */
#include "baseemulator.h"

#include <hidapi.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>
#include <utility>

using Clock = std::chrono::steady_clock;

namespace {

// The state and every settings record are 64 bytes. An input report is one byte longer because its
// report id comes first.
constexpr size_t stateSize = 64;
constexpr size_t reportSize = stateSize + 1;

using Record = std::array<uint8_t, stateSize>;

// The feature reports that carry a base's settings records.
constexpr uint8_t hardwareRecord = 0x21;
constexpr uint8_t effectRecord = 0x22;
constexpr uint8_t gpioRecord = 0xA1;
constexpr uint8_t adcRecord = 0xA2;

// A rebooting base stays off the bus for this many host calls that concern it, so a
// host polling every tick misses more than 100 reads before it finds the base again.
constexpr int rebootCalls = 101;

// Every base starts with these four zeroed records. A feature read answers only these ids, and
// setFeatureReport ignores any other id.
std::map<uint8_t, Record> blankSettings()
{
    return {{hardwareRecord, {}}, {effectRecord, {}}, {gpioRecord, {}}, {adcRecord, {}}};
}

// Where the firmware stores a setting field: its record (0 for none of the four), the
// offset of index 0, the value's width, the number of indexes (0: only index 0) and
// the distance between two of them.
struct FieldPlace {
    uint8_t record;
    uint8_t offset;
    uint8_t size = 1;
    // Zero with record 0 lets applySetting accept any index for the field, and it stores nothing.
    uint8_t indexCount = 0;
    uint8_t indexStride = 0;
};

// Two indexes 13 bytes apart: axis(E, 6, 2) puts index 0 at bytes 6–7 and index 1 at bytes 19–20.
constexpr FieldPlace axis(uint8_t record, uint8_t offset, uint8_t size = 1)
{
    return {record, offset, size, 2, 13};
}

// Values packed back to back: each(adcRecord, 0, 3, 2) spans bytes 0–5 as three 2-byte values.
constexpr FieldPlace each(uint8_t record, uint8_t offset, uint8_t count, uint8_t size = 1)
{
    return {record, offset, size, count, size};
}

constexpr uint8_t E = effectRecord, H = hardwareRecord, G = gpioRecord;
// The array position is the field number taken from byte 2 of a setting report, from 0 to 43. For
// example, field 38 is each(adcRecord, 12, 3), so index 2 lands at byte 12 + 2 × 1 = 14 of record
// 0xA2.
constexpr FieldPlace fieldPlaces[] = { // by field number
    {E, 0}, {E, 1}, {E, 2}, {E, 3}, axis(E, 5), axis(E, 6, 2), axis(E, 10), axis(E, 9),
    axis(E, 11, 2), axis(E, 15, 2), axis(E, 17), {H, 0}, {H, 1}, {H, 2}, {H, 3}, {H, 4},
    {H, 5}, {H, 6}, {H, 7}, {H, 8}, {H, 9}, axis(H, 10), axis(H, 11), axis(H, 12),
    axis(H, 13, 2), axis(H, 15, 4), axis(H, 19, 4), {G, 0}, each(G, 1, 10), each(G, 11, 32),
    {G, 43}, {G, 44}, {G, 45}, {G, 46}, each(adcRecord, 0, 3, 2), each(adcRecord, 6, 3, 2),
    each(adcRecord, 15, 3), each(adcRecord, 18, 3), each(adcRecord, 12, 3),
    each(adcRecord, 21, 3), {E, 4}, {0, 0}, axis(E, 13, 2), axis(E, 8)};

struct Base {
    std::vector<int> interfaces;
    bool plugged = true;
    uint64_t generation = 0; // new at every add and unplug, so handles opened before go dead
    uint8_t inputReportId = 0x01;
    // Sent after the input report id. Bytes 0–3 hold the firmware, 5–8 the two positions and 9–12
    // the two trims, as set by writeFirmware, setPosition and setAxisTrim.
    std::array<uint8_t, stateSize> state{};
    std::map<uint8_t, Record> settings = blankSettings(); // live, by feature report id
    std::map<uint8_t, Record> flash = blankSettings();    // what a restart reloads
    int rebootCallsLeft = 0; // > 0 while rebooting
    // The fault counts follow takeFault: 0 means no fault, n fails the next n calls, and -1 fails
    // every call.
    int failOpens = 0;
    int failReads = 0;
    int timeOutReads = 0;
    int failWrites = 0;
    // Counts only reads that returned a state report, not silent or failed ones.
    int readCount = 0;
    // The report id of each answered feature read, in order.
    std::vector<uint8_t> featureReads;
    std::map<uint8_t, int> featureReadLengths; // by report id; none: whole
    std::map<uint8_t, bool> axisHasForce; // by device axis, from its last direct-control report
};

struct Emulator {
    std::mutex mutex;
    std::map<unsigned short, Base> bases;
    // Opens minus closes per product. Unplugging or rebooting leaves these counts alone.
    std::map<unsigned short, int> openHandles;
    // Keyed by the product id that was asked for, so 0 counts the enumerations that cover every
    // product.
    std::map<unsigned short, int> enumerations;
    std::vector<BaseEmulator::WrittenReport> log;
    bool keepLogInMemory = true;
    std::FILE* logFile = nullptr;
    // -1 means a silent read sleeps for the caller's whole wait. Otherwise the wait is capped at
    // this.
    int readTimeoutWaitMs = -1;
    int exitCalls = 0;
    // A file that hid_close creates before it blocks for good; empty: closes return.
    std::string stallClosePath;
    // While this file exists, the write taking an axis's force away removes it and blocks.
    std::string stallZeroForcesPath;
    // How long the write taking an axis's force away takes; 0: no time.
    int slowZeroForcesMs = 0;
    // The error of the last failed open, which hid_error(nullptr) reports.
    std::wstring globalError;
    // Never reused, not even after a base was removed or the emulator reset, so no old
    // handle can come back to life on a base added later.
    uint64_t lastGeneration = 0;
};

// Consumes one scripted fault; always (-1) never runs out.
bool takeFault(int& count)
{
    if (count == 0)
        return false;
    // A positive count runs down: 2 fails two calls, then the third passes.
    if (count > 0)
        --count;
    return true;
}

// Product 22777, interface 0 gives "torquix-emulator/22777/0", the path that hid_open_path matches
// back to the base.
std::string pathOf(unsigned short productId, int interfaceNumber)
{
    return "torquix-emulator/" + std::to_string(productId) + "/" + std::to_string(interfaceNumber);
}

void writeFirmware(Base& base, BaseEmulator::FirmwareVersion firmware)
{
    base.state[0] = firmware.releaseType;
    base.state[1] = firmware.releaseYear;
    base.state[2] = firmware.releaseVersion;
    base.state[3] = firmware.releasePatch;
}

// Little-endian: -2 becomes 0xFFFE and is stored as FE then FF.
void writeInt16(Base& base, size_t offset, int16_t value)
{
    const auto bits = uint16_t(value);
    base.state[offset] = uint8_t(bits & 0xFF);
    base.state[offset + 1] = uint8_t(bits >> 8);
}

unsigned short productIdFromName(const std::string& name)
{
    static const std::map<std::string, unsigned short> names = {
        {"generic", 22000}, {"joystick", 22777}, {"rudder", 22888},
        {"wheel", 22999},   {"collective", 22001}};
    const auto known = names.find(name);
    if (known != names.end())
        return known->second;
    // A plain decimal id works too. Empty text, trailing characters, 0 or anything above 65535
    // gives 0, which the caller treats as unknown.
    char* end = nullptr;
    const unsigned long number = std::strtoul(name.c_str(), &end, 10);
    if (name.empty() || *end != '\0' || number == 0 || number > 0xFFFF)
        return 0;
    return static_cast<unsigned short>(number);
}

std::vector<std::string> split(const std::string& text, char separator)
{
    // An empty text gives no parts. A trailing separator adds no empty part, but "a,,b" keeps an
    // empty middle part.
    std::vector<std::string> parts;
    std::stringstream stream(text);
    std::string part;
    while (std::getline(stream, part, separator))
        parts.push_back(part);
    return parts;
}

// "RC.24.1.2", "R.24.1.2" or all four numbers.
BaseEmulator::FirmwareVersion firmwareFromText(const std::string& text)
{
    BaseEmulator::FirmwareVersion firmware;
    const std::vector<std::string> parts = split(text, '.');
    // With any count other than four parts, the FirmwareVersion defaults are kept.
    if (parts.size() != 4) {
        std::fprintf(stderr, "base emulator: firmware \"%s\" ignored\n", text.c_str());
        return firmware;
    }
    const auto number = [](const std::string& part) { return uint8_t(std::atoi(part.c_str())); };
    // "RC.24.1.2" gives 1, 24, 1, 2. A part that isn't numeric reads as 0, and values above 255
    // wrap in uint8_t.
    firmware.releaseType = parts[0] == "RC" ? 1 : parts[0] == "R" ? 0 : number(parts[0]);
    firmware.releaseYear = number(parts[1]);
    firmware.releaseVersion = number(parts[2]);
    firmware.releasePatch = number(parts[3]);
    return firmware;
}

void openLogFile(Emulator& emulator, const std::string& path)
{
    // Closes any earlier file first. An empty path then turns file logging off.
    if (emulator.logFile)
        std::fclose(emulator.logFile);
    emulator.logFile = nullptr;
    if (path.empty())
        return;
    // Opened for appending, so lines already in the file stay.
    emulator.logFile = std::fopen(path.c_str(), "a");
    if (!emulator.logFile)
        std::fprintf(stderr, "base emulator: cannot write the report log %s\n", path.c_str());
}

// A preloaded emulator is configured once from the environment; it keeps no log in
// memory then, since nothing would ever read it.
void configureFromEnvironment(Emulator& emulator)
{
    const char* bases = std::getenv("TORQUIX_EMULATOR_BASES");
    const char* firmwareText = std::getenv("TORQUIX_EMULATOR_FIRMWARE");
    const char* logPath = std::getenv("TORQUIX_EMULATOR_REPORT_LOG");
    // With neither variable set, the emulator stays as tests use it directly, keeping its log in
    // memory.
    if (!bases && !logPath)
        return;
    emulator.keepLogInMemory = false;
    const BaseEmulator::FirmwareVersion firmware =
        firmwareText ? firmwareFromText(firmwareText) : BaseEmulator::FirmwareVersion();
    for (const std::string& name : split(bases ? bases : "", ',')) {
        const unsigned short productId = productIdFromName(name);
        if (productId == 0) {
            std::fprintf(stderr, "base emulator: unknown base \"%s\" ignored\n", name.c_str());
            continue;
        }
        // A name given twice reuses the same entry and gives it a new generation. Every base made
        // here has interface 0 only.
        Base& base = emulator.bases[productId];
        base.generation = ++emulator.lastGeneration;
        base.interfaces = {0};
        writeFirmware(base, firmware);
    }
    if (logPath)
        openLogFile(emulator, logPath);
    if (const char* stallPath = std::getenv("TORQUIX_EMULATOR_STALL_CLOSE"))
        emulator.stallClosePath = stallPath;
    if (const char* stallPath = std::getenv("TORQUIX_EMULATOR_STALL_ZERO_FORCES"))
        emulator.stallZeroForcesPath = stallPath;
    if (const char* slowMs = std::getenv("TORQUIX_EMULATOR_SLOW_ZERO_FORCES"))
        emulator.slowZeroForcesMs = std::atoi(slowMs);
}

// Set once the process has begun to exit, where slow zero-force writes are armed: one still
// under way never completes. Registered as the library loads, before any exit handler of
// the program's, so that it runs after them.
std::atomic<bool> processExiting(false);
// Evaluated during static initialisation. Exit handlers run in reverse order of registration, so
// this one runs after any handler the program registers later.
[[maybe_unused]] const bool exitWatched = std::getenv("TORQUIX_EMULATOR_SLOW_ZERO_FORCES") && std::atexit([] { processExiting = true; }) == 0;

Emulator& emulator()
{
    // Created on the first call from any function, once, by a thread-safe static initialiser, so
    // environment setup comes before any hidapi answer.
    static Emulator* instance = [] {
        auto* created = new Emulator; // never destroyed: hidapi may be called during exit
        configureFromEnvironment(*created);
        return created;
    }();
    return *instance;
}

Base* findBase(Emulator& state, unsigned short productId)
{
    const auto found = state.bases.find(productId);
    return found == state.bases.end() ? nullptr : &found->second;
}

// The copy comes from malloc so that hid_free_enumeration can release it with free.
wchar_t* duplicate(const wchar_t* text)
{
    const size_t length = std::wcslen(text) + 1;
    auto* copy = static_cast<wchar_t*>(std::malloc(length * sizeof(wchar_t)));
    std::wmemcpy(copy, text, length);
    return copy;
}

void appendToLogFile(std::FILE* file, const BaseEmulator::WrittenReport& report)
{
    // Each line holds microseconds on the steady clock, the product id, the interface, the kind
    // and the bytes in hex, which is the layout readReportLog parses. Flushing each line lets
    // another process read the log while this one runs.
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(
                            report.time.time_since_epoch())
                            .count();
    std::fprintf(file, "%lld %u %d %s ", static_cast<long long>(micros), report.productId,
                 report.interfaceNumber,
                 report.kind == BaseEmulator::ReportKind::Output ? "output" : "feature");
    for (uint8_t byte : report.bytes)
        std::fprintf(file, "%02x", byte);
    std::fputc('\n', file);
    std::fflush(file);
}

void logReport(Emulator& state, const BaseEmulator::WrittenReport& report)
{
    if (state.logFile)
        appendToLogFile(state.logFile, report);
    if (state.keepLogInMemory)
        state.log.push_back(report);
}

// When first is past the end, the range is empty and the result is true.
bool zeroFrom(const std::vector<uint8_t>& bytes, size_t first)
{
    return std::all_of(bytes.begin() + std::min(first, bytes.size()), bytes.end(),
                       [](uint8_t byte) { return byte == 0; });
}

// Off the bus until the host has made rebootCalls calls for it; old handles stay dead.
void reboot(Emulator& state, Base& base)
{
    // Unsaved live changes are lost, and the new generation leaves every open handle dead.
    base.settings = base.flash;
    base.plugged = false;
    base.generation = ++state.lastGeneration;
    base.rebootCallsLeft = rebootCalls;
}

// One host call (an enumeration, or a read or write on a dead handle) for a rebooting base.
void countRebootCall(Base& base)
{
    // Counts down only while a reboot is running. The call that reaches 0 brings the base back, so
    // with 101 the 101st enumeration lists it again.
    if (base.rebootCallsLeft > 0 && --base.rebootCallsLeft == 0)
        base.plugged = true;
}

// Stores a setting report's value in the live record. Refuses, as the firmware
// would, an unknown field, an index outside the field, and stray bytes after the value.
void applySetting(Base& base, const std::vector<uint8_t>& bytes)
{
    // A report too short to carry a field gets 0xFF, which is past the table and so unknown. The
    // index byte is signed, so 0xFF reads as -1.
    const uint8_t field = bytes.size() > 2 ? bytes[2] : 0xFF;
    const int index = bytes.size() > 3 ? int8_t(bytes[3]) : -1;
    const bool known = field < std::size(fieldPlaces);
    const FieldPlace place = known ? fieldPlaces[field] : FieldPlace{};
    const bool indexFits = place.indexCount == 0 ? index == 0 || place.record == 0
                                                 : index >= 0 && index < place.indexCount;
    // The value fills bytes 4 to 4 + size − 1, and every byte after it must be zero. A 2-byte
    // field therefore needs at least 6 bytes.
    if (!known || !indexFits || bytes.size() < 4u + place.size || !zeroFrom(bytes, 4u + place.size)) {
        std::fprintf(stderr, "base emulator: setting report refused (field %u index %d)\n",
                     unsigned(field), index);
        return;
    }
    if (place.record == 0)
        return;
    // The byte offset is the field's offset plus index × stride. Field 5 (axis(E, 6, 2)) with
    // index 1 writes bytes 19–20 of record 0x22.
    std::memcpy(base.settings[place.record].data() + place.offset + index * place.indexStride,
                bytes.data() + 4, place.size);
}

// What a base does with an output report; the commands carry no payload.
void actOn(Emulator& state, Base& base, const std::vector<uint8_t>& bytes)
{
    // Only output reports starting with 0xA3 do anything. Byte 1 is the command.
    if (bytes.size() < 2 || bytes[0] != 0xA3)
        return;
    if (bytes[1] == 0x14)
        return applySetting(base, bytes);
    // Other commands are ignored when any byte after the command is non-zero.
    if (!zeroFrom(bytes, 2))
        return;
    if (bytes[1] == 0x02) // save, then restart with what was saved
        base.flash = base.settings;
    if (bytes[1] == 0x01 || bytes[1] == 0x02)
        reboot(state, base);
    // Unlike a reboot, rebootCallsLeft stays 0 here, so enumeration never brings the base back;
    // only plugBase does.
    if (bytes[1] == 0x03) { // firmware update mode: gone until plugged in again
        base.plugged = false;
        base.generation = ++state.lastGeneration;
    }
}

}

// The handle hidapi leaves opaque.
struct hid_device_ {
    unsigned short productId = 0;
    int interfaceNumber = 0;
    // The base's generation when the handle was opened. A mismatch later marks the handle dead.
    uint64_t generation = 0;
    bool nonBlocking = false;
    std::wstring error;
};

namespace {

// The base behind a handle while it is still the same plugged-in base, else null.
Base* liveBase(Emulator& state, hid_device* device)
{
    // A call on a dead handle still counts toward a reboot in progress. The handle itself stays
    // dead, because its generation is older than the rebooted base's.
    Base* base = findBase(state, device->productId);
    if (!base || !base->plugged || base->generation != device->generation) {
        if (base)
            countRebootCall(*base);
        device->error = L"device disconnected";
        return nullptr;
    }
    return base;
}

// Sleeps forever, so the calling thread hangs as it would on a hung device.
[[noreturn]] void stall()
{
    for (;;)
        std::this_thread::sleep_for(std::chrono::hours(1));
}

// Whether bytes are a direct-control report of zero forces to an axis whose last one was
// not; notes the axis's force either way.
bool takesForceAway(Base& base, const std::vector<uint8_t>& bytes)
{
    constexpr uint8_t directControl = 1;
    // Layout: 0xA3, 0x10, 1, the axis byte, then the forces from byte 4.
    if (bytes.size() < 4 || bytes[0] != 0xA3 || bytes[1] != 0x10 || bytes[2] != directControl)
        return false;
    const bool force = !zeroFrom(bytes, 4);
    // An axis never seen counts as having had no force, so its first all-zero report is not a
    // takeaway.
    return std::exchange(base.axisHasForce[bytes[3]], force) && !force;
}

// The shared path for hid_write and hid_send_feature_report. Only output reports are acted on, and
// both kinds are logged.
int receive(hid_device* device, const unsigned char* data, size_t length,
            BaseEmulator::ReportKind kind)
{
    if (!device || !data || length == 0)
        return -1;
    Emulator& state = emulator();
    std::unique_lock<std::mutex> lock(state.mutex);
    Base* base = liveBase(state, device);
    if (!base)
        return -1;
    if (takeFault(base->failWrites)) {
        device->error = L"write failed";
        return -1;
    }
    // Tracked only while a stall or slow setting is armed, so axisHasForce is updated only then.
    const bool forceTakenAway = kind == BaseEmulator::ReportKind::Output
        && (!state.stallZeroForcesPath.empty() || state.slowZeroForcesMs > 0)
        && takesForceAway(*base, std::vector<uint8_t>(data, data + length));
    // remove succeeds only while the file exists, so each time the file is created, one write
    // stalls. The lock is released first so other threads keep running.
    if (forceTakenAway && !state.stallZeroForcesPath.empty() && std::remove(state.stallZeroForcesPath.c_str()) == 0) {
        lock.unlock();
        stall();
    }
    // The sleep happens without the lock. Afterwards the base is looked up again, because it may
    // have been unplugged or rebooted in the meantime.
    if (forceTakenAway && state.slowZeroForcesMs > 0) {
        lock.unlock();
        std::this_thread::sleep_for(std::chrono::milliseconds(state.slowZeroForcesMs));
        if (processExiting.load())
            stall();
        lock.lock();
        if (!(base = liveBase(state, device)))
            return -1;
    }
    // Reached only after faults and stalls, so a refused write is never logged.
    BaseEmulator::WrittenReport report;
    report.time = Clock::now();
    report.productId = device->productId;
    report.interfaceNumber = device->interfaceNumber;
    report.kind = kind;
    report.bytes.assign(data, data + length);
    logReport(state, report);
    if (kind == BaseEmulator::ReportKind::Output)
        actOn(state, *base, report.bytes);
    // Reports the whole length as written, even when actOn refused the report.
    return int(length);
}

// Applies change to the base under productId, if there is one, under the lock.
template <typename Change>
void changeBase(unsigned short productId, Change change)
{
    // With an unknown product id this does nothing, so the getters built on it return their empty
    // defaults.
    Emulator& state = emulator();
    std::lock_guard<std::mutex> lock(state.mutex);
    if (Base* base = findBase(state, productId))
        change(*base);
}

}

namespace BaseEmulator {

// The stall paths, slowZeroForcesMs, exitCalls and lastGeneration survive a reset, so old handles
// cannot match bases added afterwards.
void reset()
{
    Emulator& state = emulator();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.bases.clear();
    state.openHandles.clear();
    state.enumerations.clear();
    state.log.clear();
    state.keepLogInMemory = true;
    state.readTimeoutWaitMs = -1;
    state.globalError.clear();
    openLogFile(state, std::string());
}

// Replaces any base with this id entirely, zeroing its settings and flash. The new generation
// kills handles to the base it replaced.
void addBase(unsigned short productId, FirmwareVersion firmware, const std::vector<int>& interfaces)
{
    Emulator& state = emulator();
    std::lock_guard<std::mutex> lock(state.mutex);
    Base& base = state.bases[productId];
    base = Base();
    base.generation = ++state.lastGeneration;
    base.interfaces = interfaces;
    writeFirmware(base, firmware);
}

void removeBase(unsigned short productId)
{
    Emulator& state = emulator();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.bases.erase(productId);
}

// Settings stay as they were until plugBase reloads them from flash.
void unplugBase(unsigned short productId)
{
    Emulator& state = emulator();
    std::lock_guard<std::mutex> lock(state.mutex);
    if (Base* base = findBase(state, productId)) {
        base->plugged = false;
        base->generation = ++state.lastGeneration;
    }
}

// Keeps the generation that unplugging or rebooting gave, so handles opened before stay dead. It
// also ends any reboot early.
void plugBase(unsigned short productId)
{
    changeBase(productId, [](Base& base) {
        base.plugged = true;
        base.rebootCallsLeft = 0;
        base.settings = base.flash;
    });
}

void setFirmwareVersion(unsigned short productId, FirmwareVersion firmware)
{
    changeBase(productId, [&](Base& base) { writeFirmware(base, firmware); });
}

// Axis 0 goes to state bytes 5–6 and axis 1 to bytes 7–8. Any other axis is ignored.
void setPosition(unsigned short productId, int axis, int16_t position)
{
    if (axis == 0 || axis == 1)
        changeBase(productId,
                   [&](Base& base) { writeInt16(base, 5 + 2 * size_t(axis), position); });
}

// Axis 0 goes to bytes 9–10 and axis 1 to bytes 11–12.
void setAxisTrim(unsigned short productId, int axis, int16_t trim)
{
    if (axis == 0 || axis == 1)
        changeBase(productId, [&](Base& base) { writeInt16(base, 9 + 2 * size_t(axis), trim); });
}

void setStateBytes(unsigned short productId, const std::array<uint8_t, 64>& bytes)
{
    changeBase(productId, [&](Base& base) { base.state = bytes; });
}

void setInputReportId(unsigned short productId, uint8_t reportId)
{
    changeBase(productId, [&](Base& base) { base.inputReportId = reportId; });
}

// Only the four known report ids are accepted. The record goes to live settings and flash alike,
// as if it had been saved.
void setFeatureReport(unsigned short productId, uint8_t reportId,
                      const std::array<uint8_t, 64>& record)
{
    changeBase(productId, [&](Base& base) {
        if (base.settings.count(reportId) == 0)
            return;
        base.settings[reportId] = record;
        base.flash[reportId] = record;
    });
}

// An all-zero record comes back for an unknown product or report id.
std::array<uint8_t, 64> settingsRecord(unsigned short productId, uint8_t reportId, bool flash)
{
    Record record{};
    changeBase(productId, [&](Base& base) {
        const auto& records = flash ? base.flash : base.settings;
        const auto found = records.find(reportId);
        if (found != records.end())
            record = found->second;
    });
    return record;
}

void failOpens(unsigned short productId, int count)
{
    changeBase(productId, [&](Base& base) { base.failOpens = count; });
}

void failReads(unsigned short productId, int count)
{
    changeBase(productId, [&](Base& base) { base.failReads = count; });
}

void timeOutReads(unsigned short productId, int count)
{
    changeBase(productId, [&](Base& base) { base.timeOutReads = count; });
}

void failWrites(unsigned short productId, int count)
{
    changeBase(productId, [&](Base& base) { base.failWrites = count; });
}

// The length counts the report id byte. Zero or less makes each read of that report fail.
void setFeatureReadLength(unsigned short productId, uint8_t reportId, int length)
{
    changeBase(productId, [&](Base& base) { base.featureReadLengths[reportId] = length; });
}

void setReadTimeoutWait(int ms)
{
    Emulator& state = emulator();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.readTimeoutWaitMs = ms;
}

// Stays empty while keepLogInMemory is false, as in a preloaded process.
std::vector<WrittenReport> writtenReports()
{
    Emulator& state = emulator();
    std::lock_guard<std::mutex> lock(state.mutex);
    return state.log;
}

std::vector<WrittenReport> writtenReports(unsigned short productId)
{
    std::vector<WrittenReport> reports = writtenReports();
    reports.erase(std::remove_if(reports.begin(), reports.end(),
                                 [productId](const WrittenReport& report) {
                                     return report.productId != productId;
                                 }),
                  reports.end());
    return reports;
}

void clearWrittenReports()
{
    Emulator& state = emulator();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.log.clear();
}

int openHandleCount(unsigned short productId)
{
    Emulator& state = emulator();
    std::lock_guard<std::mutex> lock(state.mutex);
    // operator[] adds a zero entry for a product never opened.
    return state.openHandles[productId];
}

std::vector<uint8_t> featureReads(unsigned short productId)
{
    std::vector<uint8_t> reads;
    changeBase(productId, [&](Base& base) { reads = base.featureReads; });
    return reads;
}

int exitCount()
{
    Emulator& state = emulator();
    std::lock_guard<std::mutex> lock(state.mutex);
    return state.exitCalls;
}

int readCount(unsigned short productId)
{
    Emulator& state = emulator();
    std::lock_guard<std::mutex> lock(state.mutex);
    const Base* base = findBase(state, productId);
    return base ? base->readCount : 0;
}

int enumerationCount(unsigned short productId)
{
    Emulator& state = emulator();
    std::lock_guard<std::mutex> lock(state.mutex);
    return state.enumerations[productId];
}

void setReportLogFile(const std::string& path)
{
    Emulator& state = emulator();
    std::lock_guard<std::mutex> lock(state.mutex);
    openLogFile(state, path);
}

std::vector<WrittenReport> readReportLog(const std::string& path)
{
    std::vector<WrittenReport> reports;
    std::ifstream file(path);
    std::string line;
    while (std::getline(file, line)) {
        std::istringstream fields(line);
        long long micros = 0;
        unsigned productId = 0;
        std::string kind;
        std::string hex;
        WrittenReport report;
        // Lines that don't parse are skipped. An odd final hex digit is dropped by the loop below.
        if (!(fields >> micros >> productId >> report.interfaceNumber >> kind >> hex))
            continue;
        report.time = Clock::time_point(std::chrono::microseconds(micros));
        report.productId = static_cast<unsigned short>(productId);
        report.kind = kind == "feature" ? ReportKind::Feature : ReportKind::Output;
        for (size_t i = 0; i + 1 < hex.size(); i += 2) {
            const char pair[3] = {hex[i], hex[i + 1], '\0'};
            report.bytes.push_back(uint8_t(std::strtoul(pair, nullptr, 16)));
        }
        reports.push_back(report);
    }
    return reports;
}

}

// The hidapi functions, answered by the emulated bases.
extern "C" {

// The first call builds the emulator, which reads the environment.
int hid_init(void)
{
    emulator();
    return 0;
}

// Only counts the call. Bases, handles and the emulator itself live on.
int hid_exit(void)
{
    Emulator& state = emulator();
    std::lock_guard<std::mutex> lock(state.mutex);
    ++state.exitCalls;
    return 0;
}

hid_device_info* hid_enumerate(unsigned short vendor_id, unsigned short product_id)
{
    Emulator& state = emulator();
    std::lock_guard<std::mutex> lock(state.mutex);
    // Counted before the vendor check, so enumerations for other vendors count too.
    ++state.enumerations[product_id];
    if (vendor_id != 0 && vendor_id != BaseEmulator::vendorId)
        return nullptr;

    hid_device_info* first = nullptr;
    hid_device_info** next = &first;
    // Vendor 0 or product 0 matches any. The map gives entries in product id order, then in the
    // order of each base's interfaces.
    for (auto& [productId, base] : state.bases) {
        if (product_id != 0 && product_id != productId)
            continue;
        // Each enumeration that covers a rebooting base counts as one of its reboot calls.
        countRebootCall(base);
        if (!base.plugged)
            continue;
        for (int interfaceNumber : base.interfaces) {
            // calloc leaves the fields not set below null or zero.
            auto* entry = static_cast<hid_device_info*>(std::calloc(1, sizeof(hid_device_info)));
            entry->path = strdup(pathOf(productId, interfaceNumber).c_str());
            entry->vendor_id = BaseEmulator::vendorId;
            entry->product_id = productId;
            entry->serial_number = duplicate(std::to_wstring(productId).c_str());
            entry->release_number = 0x0100;
            entry->manufacturer_string = duplicate(L"Torquix");
            entry->product_string = duplicate(L"Emulated base");
            entry->usage_page = 0x01;
            entry->usage = 0x04;
            entry->interface_number = interfaceNumber;
            entry->bus_type = HID_API_BUS_USB;
            *next = entry;
            // Appends at the tail, so the list keeps the order of the loop.
            next = &entry->next;
        }
    }
    return first;
}

void hid_free_enumeration(hid_device_info* devs)
{
    while (devs) {
        hid_device_info* next = devs->next;
        std::free(devs->path);
        std::free(devs->serial_number);
        std::free(devs->manufacturer_string);
        std::free(devs->product_string);
        std::free(devs);
        devs = next;
    }
}

// Paths of unplugged or rebooting bases are not found, which gives "no such device".
hid_device* hid_open_path(const char* path)
{
    if (!path)
        return nullptr;
    Emulator& state = emulator();
    std::lock_guard<std::mutex> lock(state.mutex);
    for (auto& [productId, base] : state.bases) {
        if (!base.plugged)
            continue;
        for (int interfaceNumber : base.interfaces) {
            if (pathOf(productId, interfaceNumber) != path)
                continue;
            if (takeFault(base.failOpens)) {
                state.globalError = L"open failed";
                return nullptr;
            }
            auto* device = new hid_device_;
            device->productId = productId;
            device->interfaceNumber = interfaceNumber;
            device->generation = base.generation;
            ++state.openHandles[productId];
            return device;
        }
    }
    state.globalError = L"no such device";
    return nullptr;
}

hid_device* hid_open(unsigned short vendor_id, unsigned short product_id, const wchar_t*)
{
    hid_device_info* devices = hid_enumerate(vendor_id, product_id);
    // Opens the first enumerated interface. The serial number argument is ignored.
    hid_device* device = devices ? hid_open_path(devices->path) : nullptr;
    hid_free_enumeration(devices);
    return device;
}

void hid_close(hid_device* dev)
{
    if (!dev)
        return;
    Emulator& state = emulator();
    // The flag file tells a watching test that the close was reached. The handle is never counted
    // as closed or freed.
    if (!state.stallClosePath.empty()) {
        if (std::FILE* flag = std::fopen(state.stallClosePath.c_str(), "w"))
            std::fclose(flag);
        stall();
    }
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        --state.openHandles[dev->productId];
    }
    delete dev;
}

int hid_read_timeout(hid_device* dev, unsigned char* data, size_t length, int milliseconds)
{
    if (!dev || !data || length == 0)
        return -1;
    Emulator& state = emulator();
    int waitMs = 0;
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        Base* base = liveBase(state, dev);
        if (!base)
            return -1;
        if (takeFault(base->failReads)) {
            dev->error = L"read failed";
            return -1;
        }
        // Only interface 0 sends state reports; another interface stays silent.
        const bool silent = dev->interfaceNumber != 0 || takeFault(base->timeOutReads);
        if (!silent) {
            std::array<uint8_t, reportSize> report;
            report[0] = base->inputReportId;
            std::copy(base->state.begin(), base->state.end(), report.begin() + 1);
            const size_t copied = std::min(length, reportSize);
            std::memcpy(data, report.data(), copied);
            ++base->readCount;
            return int(copied);
        }
        // A negative (blocking) wait sleeps 100 ms, capped by readTimeoutWaitMs when that is set.
        // For example, a 1000 ms wait with a cap of 20 sleeps 20 ms.
        const int callerWait = milliseconds < 0 ? 100 : milliseconds;
        waitMs = state.readTimeoutWaitMs < 0 ? callerWait
                                             : std::min(callerWait, state.readTimeoutWaitMs);
    }
    // The sleep runs without the lock. A non-blocking handle returns 0 at once.
    if (!dev->nonBlocking && waitMs > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(waitMs));
    return 0;
}

int hid_read(hid_device* dev, unsigned char* data, size_t length)
{
    // A blocking handle passes -1, so a silent read sleeps 100 ms unless capped.
    return hid_read_timeout(dev, data, length, dev && dev->nonBlocking ? 0 : -1);
}

int hid_set_nonblocking(hid_device* dev, int nonblock)
{
    if (!dev)
        return -1;
    dev->nonBlocking = nonblock != 0;
    return 0;
}

int hid_write(hid_device* dev, const unsigned char* data, size_t length)
{
    return receive(dev, data, length, BaseEmulator::ReportKind::Output);
}

int hid_send_feature_report(hid_device* dev, const unsigned char* data, size_t length)
{
    return receive(dev, data, length, BaseEmulator::ReportKind::Feature);
}

int hid_get_feature_report(hid_device* dev, unsigned char* data, size_t length)
{
    if (!dev || !data || length == 0)
        return -1;
    Emulator& state = emulator();
    std::lock_guard<std::mutex> lock(state.mutex);
    Base* base = liveBase(state, dev);
    if (!base)
        return -1;
    // The caller chooses the record by putting its report id in data[0].
    const auto record = base->settings.find(data[0]);
    if (record == base->settings.end()) {
        dev->error = L"no such feature report";
        return -1;
    }
    const auto limit = base->featureReadLengths.find(data[0]);
    const int answered = limit == base->featureReadLengths.end() ? int(length) : limit->second;
    if (answered <= 0) {
        dev->error = L"feature report failed";
        return -1;
    }
    // For length 65 with no limit, 64 bytes are copied and 65 is returned. A limit of 10 copies 9
    // bytes and returns 10.
    const size_t copied = std::min({length - 1, stateSize, size_t(answered - 1)});
    std::memcpy(data + 1, record->second.data(), copied);
    base->featureReads.push_back(data[0]);
    return int(copied + 1);
}

const wchar_t* hid_error(hid_device* dev)
{
    // A handle's error stays until a later failure on that handle overwrites it, because success
    // never clears it.
    if (dev)
        return dev->error.empty() ? nullptr : dev->error.c_str();
    // A copy per thread, so the text stays valid while another thread fails an open.
    static thread_local std::wstring error;
    Emulator& state = emulator();
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        error = state.globalError;
    }
    return error.empty() ? nullptr : error.c_str();
}

}
