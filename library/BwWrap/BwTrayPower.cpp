// Switching a tray's power and waiting until the Bayward reports it.
#include "BwCall.h"
#include "Platform/Clock.h"
#include "TavuLog.h"

#include <chrono>
#include "EnclosureRecords.h"

namespace {

// A tray answers a power request within seconds; after this long the
// Bayward is not going to report the new state.
constexpr int powerWaitSeconds = 300;
// Counted between polls, so the time a status call takes comes on top.
constexpr std::uint32_t powerPollPauseMs = 1000;

// Only asks for the change; a result of 0 means the request was accepted, not that the tray has
// switched.
int requestPower(bw_info_t* session, int bay, bool on)
{
    return bwCall(session, [bay, on](struct soap* context, const char* endpoint) {
        _qvbw__setInterconnectTrayPowerResponse answer{};
        return soap_call_qvbw__setInterconnectTrayPower(context, endpoint, "", bay,
                                                        on ? true_ : false_, &answer);
    });
}

// Polls the tray's power until it is `wanted`, pausing between polls.
int waitForPower(bw_info_t* session, int bay, int wanted)
{
    tavu::platform::Clock& clock = tavu::platform::clock();
    const auto deadline = clock.now() + std::chrono::seconds(powerWaitSeconds);
    for (;;) {
        TrayStatus status;
        // A failed status call ends the wait at once with its own error, without further polls.
        if (const int result = fw_bw_get_interconnectTrayStatus(session, bay, &status);
            result != 0) {
            return result;
        }
        if (status.power == wanted) {
            return 0;
        }
        // Checked after the poll, so the state is read at least once, and one last time after the
        // deadline has passed.
        if (clock.now() >= deadline) {
            TAVU_LOG("Interconnect bay %d did not report power %s within %d seconds", bay,
                     wanted == powerOn ? "on" : "off", powerWaitSeconds);
            return 1;
        }
        tavu::platform::sleepMs(powerPollPauseMs);
    }
}

// Returns 0 only once the tray reports the requested state.
int switchPower(bw_info_t* session, int bay, bool on)
{
    TAVU_LOG(on ? "Powering on interconnect bay %d" : "Powering off interconnect bay %d", bay);
    if (const int result = requestPower(session, bay, on); result != 0) {
        return result;
    }
    return waitForPower(session, bay, on ? powerOn : powerOff);
}

} // namespace

// A cycle runs through both blocks: the tray must report "off" before it is asked to switch on,
// and a failed first half leaves out the second. Each half has its own 300-second limit, so a
// cycle can take about 600 seconds.
int fw_bw_setInterconnectTrayPower(bw_info_t* session, int bay, int op)
{
    TAVU_ASSERT(session != nullptr);
    if (!bwTrayBayValid(bay)) {
        return 4;
    }
    TAVU_LOG("BW IP Address: %s", bwAddress(session).c_str());
    if (op == TRAY_POWER_OFF || op == TRAY_POWER_CYCLE) {
        if (const int result = switchPower(session, bay, false); result != 0) {
            return result;
        }
    }
    if (op == TRAY_POWER_ON || op == TRAY_POWER_CYCLE) {
        if (const int result = switchPower(session, bay, true); result != 0) {
            return result;
        }
    }
    return 0;
}
