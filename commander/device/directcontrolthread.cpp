/*
 * Drives the force-feedback bases (a two-axis joystick, a rudder and a collective) over HID from a
 * worker thread. Four timers share that thread. A self-rescheduling precise timer sends one
 * direct-control report per tick, taking the effect axes in turn. A 10 ms timer reads positions
 * and trims and reopens lost bases. Two 20 ms timers poll the selected or autodetected simulator
 * and read SDL joystick buttons for trim and force release. start() arms all of this; stop()
 * blocks while it writes zero forces. Per-base bitmasks of axes still owed zeros, plus the one-way
 * withdrawnAt latch and the halting flag, decide whether a tick may send forces or only zeros.
 */
#include "directcontrolthread.h"

#include "forcecalculator.h"
#include "hidframing.h"
#include "telemetrysourcecondor2.h"
#include "telemetrysourcedcs.h"
#include "telemetrysourcemsfs.h"
#include "telemetrysourceshturmovik.h"
#include "telemetrysourcewarthunder.h"
#include "telemetrysourcexplane.h"
#include "wireconversion.h"

#include <QDeadlineTimer>
#include <QDebug>
#include <QTimer>

#include <SDL.h>
#include <hidapi.h>

#include <algorithm>
#include <cmath>
#include <thread>

namespace {

// Each good read resets a base's counter to this value, and each failed read counts it down by
// one; when it reaches zero the handle is closed. With one read per base on every 10 ms position
// poll, 500 failures in a row take about five seconds.
constexpr int livenessReads = 500;    // failed reads before a base counts as lost
// Tracing readTorquixDevice: a counter at 500 makes an attempt and resets to 0. Each of the next
// 500 polls only counts up, to 500 again. So a missing base is tried once every 501 polls, about
// every five seconds at 10 ms.
constexpr int reconnectInterval = 500; // device polls between connection attempts
// Once the release button is let go, the release value falls linearly from 100 to 0 over this
// time. For example, 50 ms after letting go it is int((1 - 50/100) * 100) = 50.
constexpr int forceReleaseFadeMs = 100;
// Forces ramp from zero to full over this time after start(), a reconnect, a sudden settings
// change or a resumed halt. For example, 250 ms in, the fade factor is 0.25.
constexpr int fadeInMs = 1000;
constexpr int trimLimit = 10000;
// Only the first four hats of a joystick are scanned while a button is being assigned.
constexpr int maxAssignmentHats = 4;
// Deadlines are 2 ms apart, giving 500 reports per second in all. The effect axes share them in
// turn, one axis per tick.
constexpr std::chrono::microseconds forceTickInterval(2000);
// Qt times in whole milliseconds and fires a little after the timeout it was given; the
// force timer is set this much ahead of the deadline and the rest is waited out.
constexpr std::chrono::microseconds forceTimerLead(250);
// stop() counts this retry time from withdrawnAt, not from its own call. Time that has already
// passed since a stop request therefore uses up part of the window.
constexpr std::chrono::milliseconds zeroForcesRetry(DirectControlThread::zeroForcesRetryMs);

// The order here is the order in which zeros are written, bases are closed and bits are gathered
// for unzeroedBases().
constexpr DeviceTypeEnum servedDevices[] = {DEVICE_TYPE_JOYSTICK, DEVICE_TYPE_RUDDER,
                                            DEVICE_TYPE_COLLECTIVE};

// For named simulators the game id sent to the bases is the source's enum value itself. Any value
// outside the DCS..X-Plane range gives 0.
int gameIdForTelemetrySource(Telemetry::Source source)
{
    if (source >= Telemetry::TELEMETRY_SOURCE_DCS && source <= Telemetry::TELEMETRY_SOURCE_X_PLANE)
        return source;
    return 0;
}

// Decides the owed-zero mask in oweZeroForces: (1 << 2) - 1 = 3 for the joystick, and (1 << 1) - 1
// = 1 for the rudder and the collective.
int deviceAxisCount(DeviceTypeEnum type)
{
    return type == DEVICE_TYPE_JOYSTICK ? 2 : 1;
}

// A diagonal is the sum of two of these bits, so it is not a single direction.
bool isSingleHatDirection(int value)
{
    return value == SDL_HAT_UP || value == SDL_HAT_RIGHT || value == SDL_HAT_DOWN
        || value == SDL_HAT_LEFT;
}

// The fields of a direct-control report that only the axis's settings decide. Every
// field passes its saturating conversion.
DirectControlTypeDef settingsControlFor(const AxisEffectsSettings& axis)
{
    // Starts from a default payload: the fields of an effect that is not active keep their default
    // values.
    DirectControlTypeDef control;
    const SmartDamperSettings& damper = axis.smartDamper;
    // The dampening values are scaled by the damper's own total strength before the int16
    // conversion.
    if (damper.active) {
        control.staticDampening =
            toWireInt16(strengthScaled(damper.static_dampening, damper.total_effect_strength));
        control.dynamicDampening =
            toWireInt16(strengthScaled(damper.dynamic_dampening, damper.total_effect_strength));
    }
    const DirectXSettings& directX = axis.directX;
    if (directX.active) {
        control.directXForce =
            toWireByte(strengthScaled(float(directX.force), directX.total_effect_strength));
        control.directXPeriodic =
            toWireByte(strengthScaled(float(directX.periodic), directX.total_effect_strength));
        control.directXTrimmer =
            toWireByte(strengthScaled(float(directX.trimmer), directX.total_effect_strength));
    }
    const SimpleSpringSettings& spring = axis.simpleSpring;
    if (spring.active) {
        // Unlike the other effects, the spring's strength and dampening go to the wire as they
        // are, without strengthScaled.
        control.integratedSpringStrength = toWireByte(float(spring.total_effect_strength));
        control.integratedSpringDampening = toWireByte(float(spring.dampening_contribution));
    }
    return control;
}

// One tick's payload: the settings' fields with this tick's forces, trim and release.
// The forces are held to 100 % before the fade-in scales them.
DirectControlTypeDef directControlFor(DirectControlTypeDef control, const AxisForces& forces,
                                      float fade, bool trimActive, int hardwareTrim,
                                      int hardwareForceRelease)
{
    // The fade factor is applied inside each conversion, so at fade 0 all four forces reach the
    // wire at zero strength.
    control.springForce = toWireForce(forces.spring, fade);
    control.constantForce = toWireForce(forces.constant, fade);
    control.periodicForce = toWireForce(forces.periodic, fade);
    control.damperForce = toWireDamper(forces.damper, fade);
    // The force release rises as the fade-in falls: fade 0.25 gives 75, and full fade gives 0.
    // With trim active, the larger of the user's release and this one is sent. For example, a user
    // release of 30 at fade 0.5 sends 50.
    const float fadeRelease = (1.0f - fade) * 100.0f;
    if (trimActive) {
        control.hardwareTrim = toWireHardwareTrim(hardwareTrim);
        control.forceRelease = toWireForceRelease(qMax(float(hardwareForceRelease), fadeRelease));
    } else {
        // With trim inactive, hardwareTrim keeps the value it had in the settings-derived payload,
        // and only the fade decides the release.
        control.forceRelease = toWireForceRelease(fadeRelease);
    }
    return control;
}

CurveTransferTypeDef curveTransferFor(const ResponseCurve& curve)
{
    // Copies exactly pointCount points. The response curve is indexed up to that count as well.
    CurveTransferTypeDef transfer;
    for (int point = 0; point < CurveTransferTypeDef::pointCount; ++point) {
        transfer.points[point].in = toWireCurvePoint(curve.points[point].in);
        transfer.points[point].out = toWireCurvePoint(curve.points[point].out);
    }
    return transfer;
}

} // namespace

// Registers the types that travel through this class's queued signals and slots across threads.
void DirectControlThread::registerMetaTypes()
{
    Telemetry::registerMetaTypes();
    registerDeviceMetaTypes();
    AppConfig::registerMetaTypes();
    EffectsSettings::registerMetaType();
    SimpleSpringSettings::registerMetaType();
}

// Runs on the creating thread. The timers and the calculator are children of this object, so
// moveToThread() carries them onto the worker thread with it. By default the clock gives
// milliseconds from QDeadlineTimer's monotonic time.
DirectControlThread::DirectControlThread(QObject* parent, int trimIncrement, quint16 dcsPort,
                                         quint16 il2Port, quint16 condor2Port, quint16 xplanePort,
                                         Telemetry::Source initialSource,
                                         const AppConfig::TrimConfig& trimConfig)
    : QObject(parent)
    , forceCalculator(new ForceCalculator(this))
    , forceTimer(new QTimer(this))
    , telemetryTimer(new QTimer(this))
    , trimTimer(new QTimer(this))
    , positionsTimer(new QTimer(this))
    , clock([] { return QDeadlineTimer::current().deadline(); })
    , trimIncrement(trimIncrement)
    , trimConfig(trimConfig)
    , listenedTelemetrySource(initialSource)
{
    // Product ids used to open each base. Every base shares DEVICE_VENDOR_ID.
    productIds = {{DEVICE_TYPE_JOYSTICK, PRODUCT_ID_JOYSTICK},
                  {DEVICE_TYPE_RUDDER, PRODUCT_ID_RUDDER},
                  {DEVICE_TYPE_COLLECTIVE, PRODUCT_ID_COLLECTIVE}};
    for (DeviceTypeEnum type : servedDevices)
        reconnectCounters[type] = reconnectInterval; // the first poll tries at once

    // One source per named simulator. updateTelemetry polls them every 20 ms, either all of them
    // or only the chosen one.
    telemetrySources[Telemetry::TELEMETRY_SOURCE_MSFS] = new TelemetrySourceMSFS(this);
    telemetrySources[Telemetry::TELEMETRY_SOURCE_DCS] = new TelemetrySourceDCS(this, dcsPort);
    telemetrySources[Telemetry::TELEMETRY_SOURCE_IL2] = new TelemetrySourceShturmovik(this, il2Port);
    telemetrySources[Telemetry::TELEMETRY_SOURCE_WARTHUNDER] = new TelemetrySourceWarthunder(this);
    telemetrySources[Telemetry::TELEMETRY_SOURCE_CONDOR] =
        new TelemetrySourceCondor2(this, condor2Port);
    telemetrySources[Telemetry::TELEMETRY_SOURCE_X_PLANE] =
        new TelemetrySourceXPlane(this, xplanePort);
    // Wires each source's signals through the routing rules in connectTelemetrySource.
    for (auto it = telemetrySources.cbegin(); it != telemetrySources.cend(); ++it)
        connectTelemetrySource(it.value(), it.key());
    // Fills settingsControls with default settings, so a tick before the first settings change
    // still has a payload for every axis.
    takeEffectsSettings(EffectsSettings());

    // On Windows a default timer may fire only every 15 ms or so.
    forceTimer->setTimerType(Qt::PreciseTimer);
    // Single-shot because runForceTick computes a fresh wait for each deadline and restarts the
    // timer itself.
    forceTimer->setSingleShot(true);
    connect(forceTimer, &QTimer::timeout, this, &DirectControlThread::runForceTick);
    connect(telemetryTimer, &QTimer::timeout, this, &DirectControlThread::updateTelemetry);
    connect(trimTimer, &QTimer::timeout, this, &DirectControlThread::updateTrim);
    connect(positionsTimer, &QTimer::timeout, this, &DirectControlThread::updateDevicePositions);
}

DirectControlThread::~DirectControlThread() = default;

// Only the routed source reaches the force loop and the window; the others count only
// for finding a simulator. War Thunder answers asynchronously, so its late replies can
// arrive after the selection has moved on.
void DirectControlThread::connectTelemetrySource(TelemetrySource* source,
                                                 Telemetry::Source sourceType)
{
    // Evaluated on every signal, so a change of selection or detection takes effect without
    // reconnecting anything.
    const auto routed = [this, sourceType] { return sourceType == routedTelemetrySource(); };
    connect(source, &TelemetrySource::flightModuleChanged, this,
            [this, sourceType, routed](Telemetry::Source module, const QString& flightModule) {
                // A module is stored only for a source that is already found. A module that
                // arrives before telemetrySourceFound is not kept.
                if (foundTelemetrySources.contains(sourceType))
                    foundTelemetrySources[sourceType] = flightModule;
                if (routed())
                    emit flightModuleChanged(module, flightModule);
            });
    connect(source, &TelemetrySource::telemetryChanged, this,
            [this, sourceType, routed](const Telemetry& record) {
                if (routed()) {
                    takeSourceTelemetry(record);
                    return;
                }
                // While searching, the first found but unrouted source that sends a record is
                // remembered. updateTelemetry then makes it the detected one on its next pass.
                const bool searching = isInAutodetectMode()
                    && detectedTelemetrySource == Telemetry::TELEMETRY_SOURCE_NONE;
                if (searching && receivingTelemetrySource == Telemetry::TELEMETRY_SOURCE_NONE
                    && foundTelemetrySources.contains(sourceType))
                    receivingTelemetrySource = sourceType;
            });
    connect(source, &TelemetrySource::touchdownDetected, this,
            [this, routed](float verticalSpeed, float airspeed) {
                if (routed())
                    startLandingJolt(verticalSpeed, airspeed);
            });
    connect(source, &TelemetrySource::weaponReleased, this, [this, routed](float releasedWeight) {
        if (routed())
            startWeaponReleaseJolt(releasedWeight);
    });
    connect(source, &TelemetrySource::damageReceived, this, [this, routed](float damagePercent) {
        if (routed())
            startDamageJolt(damagePercent);
    });
    connect(source, &TelemetrySource::countermeasureReleased, this, [this, routed]() {
        if (routed())
            startCountermeasureJolt();
    });
    connect(source, &TelemetrySource::gearLock, this, [this, routed]() {
        if (routed())
            startGearLockJolt();
    });
    // Found and lost reach the bookkeeping for every source, routed or not.
    connect(source, &TelemetrySource::telemetrySourceFound, this,
            [this, sourceType](Telemetry::Source) { takeFoundSource(sourceType); });
    connect(source, &TelemetrySource::telemetrySourceLost, this,
            [this, sourceType]() { forgetLostSource(sourceType); });
}

// A named simulator routes itself. Autodetect routes whatever was detected, which is NONE while
// searching. Any other selection, such as none, routes nothing.
Telemetry::Source DirectControlThread::routedTelemetrySource() const
{
    if (listenedTelemetrySource >= Telemetry::TELEMETRY_SOURCE_DCS
        && listenedTelemetrySource <= Telemetry::TELEMETRY_SOURCE_X_PLANE)
        return listenedTelemetrySource;
    if (listenedTelemetrySource == Telemetry::TELEMETRY_SOURCE_AUTODETECT)
        return detectedTelemetrySource;
    return Telemetry::TELEMETRY_SOURCE_NONE;
}

void DirectControlThread::takeFoundSource(Telemetry::Source sourceType)
{
    // insert replaces any earlier entry, so a repeated found signal clears the stored module until
    // the next flightModuleChanged.
    foundTelemetrySources.insert(sourceType, QString());
    // The first simulator found while searching wins; a second one found in the same
    // round stays found and waits.
    if (isInAutodetectMode() && detectedTelemetrySource == Telemetry::TELEMETRY_SOURCE_NONE) {
        detectedTelemetrySource = sourceType;
        // The newly detected source replaces any source merely heard, so updateTelemetry does not
        // promote a second one.
        receivingTelemetrySource = Telemetry::TELEMETRY_SOURCE_NONE;
    }
}

void DirectControlThread::forgetLostSource(Telemetry::Source sourceType)
{
    // Worked out before the entry is removed and before detectedTelemetrySource changes;
    // afterwards the routed source could already read as NONE.
    const bool routed = sourceType == routedTelemetrySource();
    foundTelemetrySources.remove(sourceType);
    if (receivingTelemetrySource == sourceType)
        receivingTelemetrySource = Telemetry::TELEMETRY_SOURCE_NONE;
    if (routed)
        emit flightModuleChanged(Telemetry::TELEMETRY_SOURCE_NONE, QStringLiteral("N/A"));
    // A lost source is never kept as the detected one, whatever is selected: autodetect
    // would otherwise poll it alone for good.
    if (routed && isInAutodetectMode())
        clearActiveTelemetryDataSource();
    else if (sourceType == detectedTelemetrySource)
        detectedTelemetrySource = Telemetry::TELEMETRY_SOURCE_NONE;
}

void DirectControlThread::takeSourceTelemetry(const Telemetry& record)
{
    // The same cleaned record drives the force loop and is sent to listeners.
    telemetry = record.withFiniteValues();
    emit telemetryChanged(telemetry);
}

void DirectControlThread::setClock(Clock newClock)
{
    // tickOrigin and the fade and release start times are read from the clock when they are set.
    // Replacing the clock after start() makes them compare times taken from two clocks.
    clock = std::move(newClock);
}

void DirectControlThread::setForcesZeroedHandler(std::function<void(bool)> handler)
{
    // Called from announceForcesZeroed, which runs on the worker thread in onForceUpdateTimeout
    // and in stop().
    forcesZeroedHandler = std::move(handler);
}

void DirectControlThread::setUnzeroedBasesHandler(std::function<void(int)> handler)
{
    // Receives the bitmask from unzeroedBases(), and only when it changes.
    unzeroedBasesHandler = std::move(handler);
}

void DirectControlThread::setStopRequestedProbe(std::function<bool()> probe)
{
    // Asked whenever forcesWithdrawnForGood runs and withdrawnAt is unset. The first true answer
    // sets the latch for good.
    stopRequestedProbe = std::move(probe);
}

void DirectControlThread::setHaltHandler(std::function<bool()> requested, std::function<void()> zeroed)
{
    // The requested probe is asked on every tick. The zeroed handler runs on every tick spent
    // halting once all zeros are paid, not just once.
    haltRequestedProbe = std::move(requested);
    haltZeroedHandler = std::move(zeroed);
}

qint64 DirectControlThread::tick() const
{
    // Milliseconds since start(); 0 before start(), which the jolt starts and the force calculator
    // then receive as their time.
    return tickOrigin ? clock() - *tickOrigin : 0;
}

float DirectControlThread::fadeFactor(DeviceTypeEnum type) const
{
    // A base with no fade start, that is before start(), gets factor 0, so no force.
    const auto started = fadeInStarts.constFind(type);
    if (started == fadeInStarts.cend())
        return 0.0f;
    const qint64 elapsed = clock() - started.value();
    if (elapsed > fadeInMs)
        return 1.0f;
    // A start in the future, from a clock that went back or was replaced, also gives 0. Otherwise,
    // for example, 400 ms gives 0.4.
    if (elapsed < 0)
        return 0.0f;
    return float(elapsed) / float(fadeInMs);
}

void DirectControlThread::startFadeIn(DeviceTypeEnum type)
{
    fadeInStarts[type] = clock();
}

hid_device* DirectControlThread::deviceHandle(DeviceTypeEnum type) const
{
    // Null for a base never opened and for one that was closed, since disconnectDevice sets the
    // entry to null.
    return deviceHandles.value(type, nullptr);
}

// ---- lifecycle -------------------------------------------------------------

void DirectControlThread::start()
{
    // The first deadline is one interval after now, and the ticks keep that spacing from then on.
    forceDeadline = std::chrono::steady_clock::now() + forceTickInterval;
    scheduleForceTick();
    telemetryTimer->start(20);
    trimTimer->start(20);
    positionsTimer->start(10);
    // tick() counts from here for the force calculator and the jolts.
    tickOrigin = clock();
    // Every base starts at zero force and reaches full force after fadeInMs.
    for (DeviceTypeEnum type : servedDevices)
        startFadeIn(type);
    // Every axis behaves as if release had just been let go. Where release is allowed, its trim
    // follows the position for the first 100 ms while the release fades from 100.
    for (std::optional<qint64>& started : forceReleaseStarts)
        started = clock();
}

int DirectControlThread::stop()
{
    // Stopped first, so no tick or poll fires again when control returns to this thread's event
    // loop.
    forceTimer->stop();
    telemetryTimer->stop();
    trimTimer->stop();
    positionsTimer->stop();
    // Every base gets zero forces before any is closed: a close that hangs must not keep
    // the others at their last force. Zeros count only once written: a base whose write
    // fails is tried again, whatever its reads say, until the retry time is over; then
    // the bases are closed as they are.
    if (!forcesWithdrawnForGood())
        withdrawnAt = std::chrono::steady_clock::now();
    // Every base is owed zeros again, even one already paid, so each open base gets fresh zero
    // reports now.
    oweZeroForcesToEveryBase();
    // If withdrawnAt is older than the retry time, giveUp has already passed and only the one
    // attempt below is made.
    const auto giveUp = *withdrawnAt + zeroForcesRetry;
    bool zeroed = payOwedZeroForces();
    while (!zeroed && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(forceTickInterval);
        zeroed = payOwedZeroForces();
    }
    announceForcesZeroed(zeroed);
    // Taken before the bases are closed. unzeroedBases counts only open handles, so afterwards it
    // would always read 0.
    const int unzeroed = unzeroedBases();
    // Each open base is closed and announced with deviceDisconnected; already closed bases are
    // skipped.
    for (DeviceTypeEnum type : servedDevices)
        disconnectDevice(type);
    for (SDL_Joystick* joystick : std::as_const(openJoysticks))
        SDL_JoystickClose(joystick);
    openJoysticks.clear();
    return unzeroed;
}

bool DirectControlThread::forcesWithdrawnForGood()
{
    // A one-way latch. Once withdrawnAt is set, neither the probe nor resumeAfterHalt clears it.
    if (!withdrawnAt && stopRequestedProbe && stopRequestedProbe()) {
        withdrawnAt = std::chrono::steady_clock::now();
        oweZeroForcesToEveryBase();
    }
    return withdrawnAt.has_value();
}

void DirectControlThread::oweZeroForces(DeviceTypeEnum type)
{
    // Overwrites any partly paid mask, so a second call makes every axis of the base owed again.
    owedZeroAxes[type] = (1 << deviceAxisCount(type)) - 1;
    announceUnzeroedBases();
}

void DirectControlThread::oweZeroForcesToEveryBase()
{
    for (DeviceTypeEnum type : servedDevices)
        oweZeroForces(type);
}

bool DirectControlThread::payOwedZeroForces()
{
    bool paid = true;
    for (DeviceTypeEnum type : servedDevices) {
        hid_device* handle = deviceHandle(type);
        // A closed base has its debt dropped, and it counts as paid.
        if (!handle) {
            owedZeroAxes[type] = 0;
            continue;
        }
        for (int axis = 0; axis < deviceAxisCount(type); ++axis) {
            if (!(owedZeroAxes[type] & (1 << axis)))
                continue;
            HidInOutReportTypeDef report;
            // A default payload is the zero report. Each owed axis gets its own report, with the
            // device axis index.
            HidFraming::createDirectControlReport(&report, uint8_t(axis), DirectControlTypeDef());
            // Only a write that reports more than zero bytes clears the axis bit. A failed axis
            // stays owed and is tried again on the next call, whatever the reads say.
            if (HidFraming::writeReport(handle, report) > 0)
                owedZeroAxes[type] &= ~(1 << axis);
        }
        paid = paid && owedZeroAxes[type] == 0;
    }
    announceUnzeroedBases();
    return paid;
}

void DirectControlThread::announceForcesZeroed(bool zeroed)
{
    // Only a change from the last announced value reaches the handler, so repeated paid ticks
    // report once.
    if (zeroed == forcesZeroedAnnounced)
        return;
    forcesZeroedAnnounced = zeroed;
    if (forcesZeroedHandler)
        forcesZeroedHandler(zeroed);
}

int DirectControlThread::unzeroedBases() const
{
    int bases = 0;
    for (DeviceTypeEnum type : servedDevices) {
        // A base owed zeros is left out once its handle is closed, since it can no longer be
        // reached.
        if (owedZeroAxes[type] != 0 && deviceHandle(type))
            bases |= 1 << type;
    }
    return bases;
}

void DirectControlThread::announceUnzeroedBases()
{
    const int bases = unzeroedBases();
    if (bases == unzeroedBasesAnnounced)
        return;
    unzeroedBasesAnnounced = bases;
    if (unzeroedBasesHandler)
        unzeroedBasesHandler(bases);
}

void DirectControlThread::resumeAfterHalt()
{
    halting = false;
    // Back as a reconnected base is: never at full force at once. A base that had not taken
    // its zeros gets its reports again; after a stop request it stays owed.
    for (DeviceTypeEnum type : servedDevices) {
        startFadeIn(type);
        // Without a stop request, zeros still unpaid from the halt are dropped, so the base gets
        // its forces again, faded in.
        if (!withdrawnAt)
            owedZeroAxes[type] = 0;
    }
    announceUnzeroedBases();
}

// ---- device link -----------------------------------------------------------

DeviceStateTypeDef DirectControlThread::readTorquixDevice(DeviceTypeEnum type)
{
    // Any poll without a good read returns an all-zero state, so positions and trims read 0 for a
    // missing base.
    DeviceStateTypeDef state = {};
    if (hid_device* handle = deviceHandle(type)) {
        if (readDeviceState(&state, handle) > 0) {
            livenessCounters[type] = livenessReads;
            return state;
        }
        state = {};
        const int remaining = livenessCounters.value(type, 0) - 1;
        livenessCounters[type] = remaining;
        // Closing also sets the handle to null, so the following polls go down the reconnect path.
        if (remaining <= 0)
            disconnectDevice(type);
        return state;
    }

    const int calls = reconnectCounters.value(type, 0);
    if (calls < reconnectInterval) {
        reconnectCounters[type] = calls + 1;
        return state;
    }
    reconnectCounters[type] = 0;
    // Interface 0 of the product id mapped to this base; an unknown type would ask for product id
    // 0.
    hid_device* handle = obtainDeviceConnection(short(DEVICE_VENDOR_ID),
                                                short(productIds.value(type)), 0);
    if (!handle)
        return state;
    DeviceStateTypeDef first = {};
    // A handle is kept only after one good read. Otherwise it is closed, and the next attempt
    // waits a whole interval.
    if (readDeviceState(&first, handle) <= 0) {
        hid_close(handle);
        return state;
    }
    deviceHandles[type] = handle;
    // A base that comes back must not get full force at once; the others keep theirs.
    startFadeIn(type);
    // After a stop request, or while halting, it may hold a force from before: its zeros
    // come before any other report.
    if (forcesWithdrawnForGood() || halting) {
        // Zeros are owed and written at once, before the curves below or any force tick can reach
        // the base.
        oweZeroForces(type);
        payOwedZeroForces();
    }
    // A base that comes back runs the curve it holds, its own after a power cycle: it
    // gets its integrated springs' curves as a sudden change sends them, before any force.
    for (int axis = 0; axis < effectAxisCount; ++axis) {
        // changeIntegratedSpringCurve itself refuses after a stop request or while zeros are owed.
        // A base reopened in those states therefore gets no curve here.
        if (deviceForEffectAxis(axis) == type && effectsSettings.axes[axis].simpleSpring.active)
            changeIntegratedSpringCurve(axis, effectsSettings.axes[axis].simpleSpring);
    }
    // The firmware version comes from the first read, yet this poll still returns an empty state.
    emit deviceConnected(type, first.firmwareVersion);
    return state;
}

void DirectControlThread::disconnectDevice(DeviceTypeEnum type)
{
    hid_device* handle = deviceHandle(type);
    if (!handle)
        return;
    hid_close(handle);
    // Emitted after the close, and only for a base that was open.
    emit deviceDisconnected(type);
    deviceHandles[type] = nullptr;
}

void DirectControlThread::updateDevicePositions()
{
    // Each read may also open or close its base, so a base can connect or vanish during one poll.
    const DeviceStateTypeDef joystick = readTorquixDevice(DEVICE_TYPE_JOYSTICK);
    const DeviceStateTypeDef rudder = readTorquixDevice(DEVICE_TYPE_RUDDER);
    const DeviceStateTypeDef collective = readTorquixDevice(DEVICE_TYPE_COLLECTIVE);
    // Effect axes 0 and 1 are the joystick's two axes, 2 is the rudder and 3 is the collective.
    // Positions and trims feed the force ticks and force release.
    axisPositions[0] = joystick.position[0];
    axisPositions[1] = joystick.position[1];
    deviceAxisTrims[0] = joystick.axisTrim[0];
    deviceAxisTrims[1] = joystick.axisTrim[1];
    axisPositions[2] = rudder.position[0];
    deviceAxisTrims[2] = rudder.axisTrim[0];
    axisPositions[3] = collective.position[0];
    deviceAxisTrims[3] = collective.axisTrim[0];
    for (int axis = 0; axis < effectAxisCount; ++axis)
        emit inputStateChanged(axis, axisPositions[axis], deviceAxisTrims[axis]);
}

int DirectControlThread::deviceAxisForEffectAxis(int effectAxis)
{
    // Forwards to the free function of the same name.
    return ::deviceAxisForEffectAxis(effectAxis);
}

DeviceTypeEnum DirectControlThread::deviceForEffectAxis(int effectAxis)
{
    return ::deviceForEffectAxis(effectAxis);
}

// ---- telemetry routing -----------------------------------------------------

void DirectControlThread::listenTelemetrySource(Telemetry::Source source)
{
    // Choosing the current selection again changes nothing and keeps the current record.
    if (source == listenedTelemetrySource)
        return;
    const Telemetry::Source previous = listenedTelemetrySource;
    const Telemetry::Source routedBefore = routedTelemetrySource();
    listenedTelemetrySource = source;
    // A source heard under the old selection must not be promoted under the new one.
    receivingTelemetrySource = Telemetry::TELEMETRY_SOURCE_NONE;
    // The simulator chosen until now is polled every 20 ms, so while it is found it is
    // still receiving: autodetect takes it at once (its module is already shown).
    if (source == Telemetry::TELEMETRY_SOURCE_AUTODETECT
        && detectedTelemetrySource == Telemetry::TELEMETRY_SOURCE_NONE
        && foundTelemetrySources.contains(previous))
        detectedTelemetrySource = previous;
    // A previous simulator's (or the test panel's) last record must not keep driving
    // the motors.
    const Telemetry::Source routed = routedTelemetrySource();
    // For example, switching from DCS to autodetect while DCS is found keeps DCS routed, and its
    // record stays.
    if (routed == Telemetry::TELEMETRY_SOURCE_NONE || routed != routedBefore)
        telemetry = Telemetry();
}

void DirectControlThread::changeTelemetry(Telemetry record)
{
    // The test panel's record drives the loop only when no simulator is selected; otherwise it is
    // ignored.
    if (listenedTelemetrySource == Telemetry::TELEMETRY_SOURCE_NONE)
        telemetry = record.withFiniteValues();
}

bool DirectControlThread::isListeningForGameTelemetry()
{
    return listenedTelemetrySource != Telemetry::TELEMETRY_SOURCE_NONE;
}

bool DirectControlThread::isInAutodetectMode()
{
    return listenedTelemetrySource == Telemetry::TELEMETRY_SOURCE_AUTODETECT;
}

void DirectControlThread::clearActiveTelemetryDataSource()
{
    detectedTelemetrySource = Telemetry::TELEMETRY_SOURCE_NONE;
    // Listeners learn that the autodetected simulator is gone and that searching has begun again.
    emit telemetrySourceLost();
}

void DirectControlThread::updateTelemetry()
{
    // A source found before this search began (chosen by name earlier, or found in the
    // same round as the last detected one) sends records but never a new
    // telemetrySourceFound: the first one heard is taken, and named, since the window
    // shows "N/A" or another source's module.
    if (isInAutodetectMode() && detectedTelemetrySource == Telemetry::TELEMETRY_SOURCE_NONE
        && receivingTelemetrySource != Telemetry::TELEMETRY_SOURCE_NONE) {
        // The remembered source is promoted here, and its stored module is announced, an empty
        // string if none came.
        detectedTelemetrySource = receivingTelemetrySource;
        receivingTelemetrySource = Telemetry::TELEMETRY_SOURCE_NONE;
        emit flightModuleChanged(detectedTelemetrySource,
                                 foundTelemetrySources.value(detectedTelemetrySource));
    }

    // Stays 0 while autodetect is still searching and when nothing is selected.
    int gameId = 0;
    if (isInAutodetectMode()) {
        // Looking up NONE gives null, so while searching every source is polled.
        if (TelemetrySource* detected = telemetrySources.value(detectedTelemetrySource, nullptr)) {
            gameId = gameIdForTelemetrySource(detectedTelemetrySource);
            detected->pollTelemetry();
        } else {
            for (TelemetrySource* source : std::as_const(telemetrySources))
                source->pollTelemetry();
        }
    } else if (TelemetrySource* selected = telemetrySources.value(listenedTelemetrySource, nullptr)) {
        gameId = gameIdForTelemetrySource(listenedTelemetrySource);
        selected->pollTelemetry();
    }

    for (DeviceTypeEnum type : servedDevices) {
        hid_device* handle = deviceHandle(type);
        // Every 20 ms each open base that owes no zeros gets the game id.
        if (handle && owedZeroAxes[type] == 0) // a base owed zeros gets nothing else first
            sendUInt8OverrideReport(handle, TELEMETRY_OVERRIDE_GAME_ID, 0, uint8_t(gameId));
    }
}

// ---- force loop and settings intake ----------------------------------------

// Every tick is due 2 ms after the previous deadline, not 2 ms after the timer fired,
// so the loop keeps 500 reports per second. Qt 6 rounds each timer wait up to a whole
// millisecond, which alone makes most intervals about 2.1 ms: the timer wakes the
// worker shortly before the deadline and the last fraction of a millisecond is slept.
void DirectControlThread::runForceTick()
{
    // Blocks the worker for the timer lead plus Qt's rounding, a fraction of a millisecond, so the
    // report goes out close to its deadline.
    std::this_thread::sleep_until(forceDeadline);
    onForceUpdateTimeout();
    // Advanced from the deadline, not from now, so lateness does not pile up.
    forceDeadline += forceTickInterval;
    scheduleForceTick();
}

void DirectControlThread::scheduleForceTick()
{
    using namespace std::chrono;
    const steady_clock::time_point now = steady_clock::now();
    // A late tick is not caught up in a burst: the deadlines it missed are skipped.
    if (forceDeadline <= now)
        forceDeadline += ((now - forceDeadline) / forceTickInterval + 1) * forceTickInterval;
    // For example, a tick ends 0.1 ms after its deadline, so the next one is 1.9 ms away. The wait
    // is floor(1.9 - 0.25) = 1 ms, and the rest is slept in runForceTick.
    const milliseconds wait = floor<milliseconds>(forceDeadline - now - forceTimerLead);
    // A negative wait becomes 0, so the timer fires on the next turn of the event loop.
    forceTimer->start(std::max(wait, milliseconds(0)));
}

void DirectControlThread::onForceUpdateTimeout()
{
    // A stop or halt request reaches the bases here, not through the GUI thread, which may
    // be busy for seconds before it gets to the orderly stop.
    const bool withdrawn = forcesWithdrawnForGood();
    const bool haltRequested = haltRequestedProbe && haltRequestedProbe();
    // A new halt owes zeros to every base once. Later halt ticks only go on paying them.
    if (haltRequested && !halting) {
        halting = true;
        oweZeroForcesToEveryBase();
    } else if (!haltRequested && halting) {
        resumeAfterHalt();
    }
    // In either state no force goes out and currentAxis does not advance. The tick writes any
    // zeros still owed, and nothing else.
    if (withdrawn || halting) {
        const bool zeroed = payOwedZeroForces();
        if (withdrawn)
            announceForcesZeroed(zeroed);
        // Reports a completed halt only once all zeros have been written.
        if (halting && zeroed && haltZeroedHandler)
            haltZeroedHandler();
        return;
    }
    updateAxisDirectControl(currentAxis);
    // Round robin: each axis gets one report every effectAxisCount ticks.
    currentAxis = currentAxis >= effectAxisCount - 1 ? 0 : currentAxis + 1;
}

void DirectControlThread::updateAxisDirectControl(int effectAxis)
{
    const DeviceTypeEnum base = deviceForEffectAxis(effectAxis);
    hid_device* handle = deviceHandle(base);
    // A closed base skips its turn, and no report is written for that axis.
    if (!handle || withdrawnAt || halting || effectAxis < 0 || effectAxis >= effectAxisCount)
        return;
    const qint64 now = tick();
    const float fade = fadeFactor(base);
    // For example, a position of 5000 with a device trim of 1000 gives 0.6.
    const float position =
        float((double(axisPositions[effectAxis]) + double(deviceAxisTrims[effectAxis])) * 0.0001);
    const AxisForces forces = forceCalculator->calculateAxisForces(effectAxis, now, position,
                                                                   &telemetry, &effectsSettings);
    // The payload fields that depend only on the settings come precomputed from settingsControls;
    // this tick adds its forces, trim and release.
    const DirectControlTypeDef control = directControlFor(
        settingsControls[effectAxis], forces, fade, effectsSettings.axes[effectAxis].trim.active,
        hardwareAxisTrims[effectAxis], hardwareForceReleases[effectAxis]);
    HidInOutReportTypeDef report;
    HidFraming::createDirectControlReport(&report, uint8_t(deviceAxisForEffectAxis(effectAxis)),
                                          control);
    // The write result is ignored. A lost report is replaced on this axis's next turn.
    HidFraming::writeReport(handle, report);
}

void DirectControlThread::changeSettingsSuddenly(EffectsSettings settings)
{
    // A sudden change ramps every base up from zero again and sends the active springs' curves.
    for (DeviceTypeEnum type : servedDevices)
        startFadeIn(type);
    takeEffectsSettings(settings);
    for (int axis = 0; axis < effectAxisCount; ++axis) {
        if (settings.axes[axis].simpleSpring.active)
            changeIntegratedSpringCurve(axis, settings.axes[axis].simpleSpring);
    }
}

void DirectControlThread::changeSettingsModerately(EffectsSettings settings)
{
    // A moderate change keeps the current fades and sends no curve.
    takeEffectsSettings(settings);
}

void DirectControlThread::takeEffectsSettings(const EffectsSettings& settings)
{
    effectsSettings = settings;
    // Keeps settingsControls matching effectsSettings; the force tick reads both.
    for (int axis = 0; axis < effectAxisCount; ++axis)
        settingsControls[axis] = settingsControlFor(effectsSettings.axes[axis]);
}

void DirectControlThread::changeIntegratedSpringCurve(int effectAxis, SimpleSpringSettings settings)
{
    qDebug() << tick() << "curve changed for axis" << effectAxis;
    // Any other axis would reach the joystick base as an axis index it does not have.
    if (effectAxis < 0 || effectAxis >= effectAxisCount)
        return;
    // After a stop request no curve goes out, and a base owed zeros gets them first.
    const DeviceTypeEnum base = deviceForEffectAxis(effectAxis);
    hid_device* handle = deviceHandle(base);
    // A closed base, a stop request or unpaid zeros mean no curve is sent. The check runs before
    // anything is written.
    if (!handle || forcesWithdrawnForGood() || owedZeroAxes[base] != 0)
        return;
    HidInOutReportTypeDef report;
    // Only curve1 of the spring's settings reaches the base.
    HidFraming::createCurveTransferReport(&report, uint8_t(deviceAxisForEffectAxis(effectAxis)),
                                          curveTransferFor(settings.curve1));
    HidFraming::writeReport(handle, report);
}

void DirectControlThread::startLandingJolt(float verticalSpeed, float airspeed)
{
    forceCalculator->startLandingJolt(&effectsSettings, airspeed, verticalSpeed, tick());
}

void DirectControlThread::startWeaponReleaseJolt(float releasedWeight)
{
    forceCalculator->startWeaponReleaseJolt(&effectsSettings, releasedWeight, tick());
}

void DirectControlThread::startDamageJolt(float damagePercent)
{
    forceCalculator->startDamageJolt(&effectsSettings, damagePercent, tick());
}

void DirectControlThread::startCountermeasureJolt()
{
    forceCalculator->startCountermeasureJolt(&effectsSettings, tick());
}

void DirectControlThread::startGearLockJolt()
{
    // A gear lock from the simulator starts the gear-extraction jolt.
    forceCalculator->startGearExtractionJolt(&effectsSettings, tick());
}

// ---- hardware trim ---------------------------------------------------------

void DirectControlThread::changeTrimConfig(AppConfig::TrimConfig config)
{
    // The new bindings take effect on the next trim pass, 20 ms at most.
    trimConfig = config;
}

void DirectControlThread::startButtonAssignment(int axis, int buttonType)
{
    // While this is active, updateTrim looks for the next press instead of applying trims. The
    // first press found ends it.
    assignmentAxis = axis;
    assignmentButtonType = buttonType;
    buttonAssignmentActive = true;
}

void DirectControlThread::stopButtonAssignment()
{
    buttonAssignmentActive = false;
}

void DirectControlThread::updateTrim()
{
    // Joysticks are refreshed every pass, even while a button is being assigned.
    refreshJoysticks();
    if (buttonAssignmentActive) {
        scanForButtonAssignment();
        return;
    }
    for (int axis = 0; axis < effectAxisCount; ++axis) {
        for (int action = AppConfig::BUTTON_TYPE_INCREASE; action <= AppConfig::BUTTON_TYPE_RESET;
             ++action) {
            // A held button repeats every 20 ms. With an increment of 500, trim goes from 0 to the
            // -10000 limit in 20 passes, 0.4 s.
            applyTrimAction(axis, action, isBindingPressed(trimConfig[axis][action]));
            applyForceReleaseState(axis);
        }
        // Emitted every pass for every axis, changed or not.
        emit hardwareAxisTrimChanged(axis, hardwareAxisTrims[axis], forceReleaseHeld[axis]);
    }
}

void DirectControlThread::refreshJoysticks()
{
    // Updates joystick states, since SDL events are not pumped on this thread.
    SDL_JoystickUpdate();
    const int count = SDL_NumJoysticks();
    for (int index = 0; index < count; ++index) {
        // Joysticks are keyed by name. A second device with the same name is never opened while
        // the first stays attached.
        const QString name = QString::fromUtf8(SDL_JoystickNameForIndex(index));
        if (SDL_Joystick* open = openJoysticks.value(name, nullptr)) {
            // A detached joystick is closed here; if it comes back, a later pass opens it again.
            if (!SDL_JoystickGetAttached(open)) {
                SDL_JoystickClose(open);
                openJoysticks.remove(name);
            }
            continue;
        }
        // A joystick that fails to open is not stored and is tried again on the next pass.
        if (SDL_Joystick* joystick = SDL_JoystickOpen(index))
            openJoysticks.insert(name, joystick);
    }
}

// The open joystick of that name, or null; a detached one is closed and forgotten.
SDL_Joystick* DirectControlThread::attachedJoystick(const QString& name)
{
    SDL_Joystick* joystick = openJoysticks.value(name, nullptr);
    if (!joystick)
        return nullptr;
    if (SDL_JoystickGetAttached(joystick))
        return joystick;
    SDL_JoystickClose(joystick);
    openJoysticks.remove(name);
    return nullptr;
}

bool DirectControlThread::isBindingPressed(const AppConfig::TrimButtonConfig& binding)
{
    // An unassigned binding, or one whose device is not attached, counts as not pressed.
    if (!binding.assigned)
        return false;
    SDL_Joystick* joystick = attachedJoystick(binding.deviceName);
    if (!joystick)
        return false;
    // Bindings come from a file the user can edit: check them before SDL sees them.
    if (binding.isHat) {
        // A centred hat reads 0: such a binding would hold its action for good.
        if (binding.hatIndex < 0 || binding.hatIndex >= SDL_JoystickNumHats(joystick)
            || binding.buttonIndex == SDL_HAT_CENTERED)
            return false;
        // Exact match, so a diagonal does not press a single-direction binding.
        return SDL_JoystickGetHat(joystick, binding.hatIndex) == binding.buttonIndex;
    }
    // An out-of-range button index counts as not pressed and never reaches SDL.
    if (binding.buttonIndex < 0 || binding.buttonIndex >= SDL_JoystickNumButtons(joystick))
        return false;
    return SDL_JoystickGetButton(joystick, binding.buttonIndex) != 0;
}

void DirectControlThread::applyTrimAction(int axis, int action, bool pressed)
{
    const TrimSettings& trim = effectsSettings.axes[axis].trim;
    int& axisTrim = hardwareAxisTrims[axis];
    switch (action) {
    case AppConfig::BUTTON_TYPE_INCREASE:
        // Increase moves the neutral point towards the negative end.
        if (pressed && trim.trim_buttons_allowed)
            axisTrim = qMax(axisTrim - trimIncrement, -trimLimit);
        break;
    case AppConfig::BUTTON_TYPE_DECREASE:
        if (pressed && trim.trim_buttons_allowed)
            axisTrim = qMin(axisTrim + trimIncrement, trimLimit);
        break;
    case AppConfig::BUTTON_TYPE_RELEASE:
        // The flag decides whether a release starts; letting go always ends it.
        if (pressed && trim.force_release_allowed) {
            forceReleaseHeld[axis] = true;
            forceReleaseRunning[axis] = true;
        } else if (!pressed && forceReleaseHeld[axis]) {
            forceReleaseHeld[axis] = false;
            // The release fades from 100 starting now; see applyForceReleaseState.
            forceReleaseStarts[axis] = clock();
        }
        break;
    case AppConfig::BUTTON_TYPE_RESET:
        if (pressed && trim.trim_reset_allowed)
            axisTrim = 0;
        break;
    default:
        break;
    }
}

void DirectControlThread::applyForceReleaseState(int axis)
{
    const TrimSettings& trim = effectsSettings.axes[axis].trim;
    int& axisTrim = hardwareAxisTrims[axis];
    int& release = hardwareForceReleases[axis];
    // With trim off, trim and release both read zero whatever the buttons do.
    if (!trim.active) {
        axisTrim = 0;
        release = 0;
        return;
    }
    // forceReleaseRunning lets a started release finish its fade even after the flag is turned
    // off.
    if (trim.force_release_allowed || forceReleaseRunning[axis]) {
        // The base reports 16-bit positions; the trim field only spans +-100 %.
        const int followed = qBound(-trimLimit, axisPositions[axis], trimLimit);
        if (forceReleaseHeld[axis]) {
            // While held, trim tracks the bounded position at full release, so the base lets the
            // stick rest where it is.
            axisTrim = followed;
            release = 100;
            return;
        }
        const std::optional<qint64>& started = forceReleaseStarts[axis];
        // With no start recorded, the fade counts as over.
        const qint64 elapsed = started ? clock() - *started : forceReleaseFadeMs + 1;
        if (elapsed <= forceReleaseFadeMs) {
            axisTrim = followed;
            // A start in the future keeps the release at 100.
            release = elapsed < 0
                ? 100
                : qBound(0, int((1.0 - double(elapsed) / forceReleaseFadeMs) * 100.0), 100);
            return;
        }
        // The trim keeps the last position it followed, and only the release goes back to 0.
        release = 0;
        forceReleaseRunning[axis] = false;
        return;
    }
    if (!trim.trim_buttons_allowed) {
        // When buttons may not trim, any trim left from before is cleared.
        axisTrim = 0;
        release = 0;
    }
}

void DirectControlThread::scanForButtonAssignment()
{
    // Copy the names: a detached joystick is removed while we walk them.
    const QStringList names = openJoysticks.keys();
    for (const QString& name : names) {
        SDL_Joystick* joystick = attachedJoystick(name);
        if (!joystick)
            continue; // unplugged while assigning: dropped, the others still count
        int hat = 0;
        int direction = 0;
        // On each joystick the hats are checked before the buttons, and the first press found ends
        // the scan.
        if (findPressedHat(joystick, &hat, &direction)) {
            finishButtonAssignment(name, true, hat, direction);
            return;
        }
        int button = 0;
        if (findPressedButton(joystick, &button)) {
            finishButtonAssignment(name, false, 0, button);
            return;
        }
    }
}

bool DirectControlThread::findPressedHat(SDL_Joystick* joystick, int* hat, int* direction)
{
    const int hats = qMin(SDL_JoystickNumHats(joystick), maxAssignmentHats);
    for (int index = 0; index < hats; ++index) {
        const int value = SDL_JoystickGetHat(joystick, index);
        if (value == SDL_HAT_CENTERED)
            continue;
        if (!isSingleHatDirection(value))
            return false; // a diagonal is ambiguous; the buttons may still decide
        *hat = index;
        *direction = value;
        return true;
    }
    return false;
}

bool DirectControlThread::findPressedButton(SDL_Joystick* joystick, int* button)
{
    const int buttons = SDL_JoystickNumButtons(joystick);
    for (int index = 0; index < buttons; ++index) {
        if (SDL_JoystickGetButton(joystick, index)) {
            *button = index;
            return true;
        }
    }
    return false;
}

void DirectControlThread::finishButtonAssignment(const QString& name, bool isHat, int hatIndex,
                                                 int buttonIndex)
{
    // Assignment ends before the signal goes out. For a button, hatIndex is sent as 0.
    buttonAssignmentActive = false;
    emit trimButtonChanged(assignmentAxis, name, assignmentButtonType, isHat, hatIndex,
                           buttonIndex);
}

// ---- report utilities ------------------------------------------------------

void DirectControlThread::sendUInt8OverrideReport(hid_device* handle, TelemetryOverrideEnum field,
                                                  int8_t index, uint8_t data)
{
    // These helpers forward to HidFraming unchanged.
    HidFraming::sendUInt8OverrideReport(handle, field, index, data);
}

void DirectControlThread::sendUInt16OverrideReport(hid_device* handle, TelemetryOverrideEnum field,
                                                   int8_t index, uint16_t data)
{
    HidFraming::sendUInt16OverrideReport(handle, field, index, data);
}

void DirectControlThread::sendDataReport(hid_device* handle, TelemetryOverrideEnum fieldId,
                                         uint8_t index, uint8_t* value, uint8_t size)
{
    HidFraming::sendDataReport(handle, fieldId, index, value, size);
}

void DirectControlThread::createUInt8OverrideReport(HidInOutReportTypeDef* report,
                                                    TelemetryOverrideEnum fieldId, uint8_t index,
                                                    uint8_t value)
{
    HidFraming::createUInt8OverrideReport(report, fieldId, index, value);
}

void DirectControlThread::createUInt16OverrideReport(HidInOutReportTypeDef* report,
                                                     TelemetryOverrideEnum fieldId, uint8_t index,
                                                     uint16_t value)
{
    HidFraming::createUInt16OverrideReport(report, fieldId, index, value);
}

void DirectControlThread::createBufferOverrideReport(HidInOutReportTypeDef* report,
                                                     TelemetryOverrideEnum fieldId, uint8_t index,
                                                     uint8_t* value, uint8_t size)
{
    HidFraming::createBufferOverrideReport(report, fieldId, index, value, size);
}

int DirectControlThread::readDeviceState(DeviceStateTypeDef* state, hid_device* handle)
{
    // readTorquixDevice treats a result above zero as a good read and anything else as a failure.
    return HidFraming::readDeviceState(state, handle);
}

void DirectControlThread::writeToDevice(hid_device* usbHandle, uint8_t dataType, const void* src,
                                        uint16_t size)
{
    HidFraming::writeToDevice(usbHandle, dataType, src, size);
}

hid_device* DirectControlThread::obtainDeviceConnection(short vid, short pid,
                                                        short interface_number)
{
    // Called with DEVICE_VENDOR_ID, the base's product id and interface 0; null means the base was
    // not opened.
    return HidFraming::obtainDeviceConnection(vid, pid, interface_number);
}
