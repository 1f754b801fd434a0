/*
 * Loads a VST3 shared object with dlopen and drives it through the VST3 SDK interfaces directly.
 * Opening creates the first audio-effect component and its controller, connects them to each
 * other, installs the test's component handler, sets up processing and finds the program-change
 * parameter with its program list; the destructor undoes these steps in reverse.
 * HoldingComponentHandler can block the thread that reports a latency change until the test lets
 * it go, and counts such reports. HangWatchdog ends the whole process when a guarded section runs
 * past a time limit.
 */
#include "DirectVst3Host.h"

#include "HostTestSupport.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace tarnhowl::test
{
    namespace
    {
        using namespace Steinberg;

        // Far beyond what any of the guarded calls takes, even under a
        // sanitizer on a busy machine.
        constexpr auto kHangLimit = std::chrono::seconds (60);

        template <typename Interface>
        bool isInterface (const TUID queried)
        {
            // Accepting FUnknown's id as well means a query for the base interface also returns
            // this object.
            return FUnknownPrivate::iidEqual (queried, Interface::iid)
                   || FUnknownPrivate::iidEqual (queried, FUnknown::iid);
        }

        template <typename Interface>
        Interface* queryFrom (FUnknown* object)
        {
            void* result = nullptr;

            // A null object yields null without a call; on success the pointer carries a reference
            // that releaseAndClear later drops.
            if (object == nullptr || object->queryInterface (Interface::iid, &result) != kResultOk)
                return nullptr;

            return static_cast<Interface*> (result);
        }

        template <typename Interface>
        void releaseAndClear (Interface*& object)
        {
            // Clearing the pointer even when it is already null lets the failure path and the
            // destructor both call this on the same member.
            if (object != nullptr)
                object->release();

            object = nullptr;
        }

        std::string fromString128 (const Vst::String128 text)
        {
            std::string result;

            // Reads up to the first zero or all 128 units; each unit of 128 or more becomes '?',
            // so "Crunch é" reads as "Crunch ?".
            for (size_t i = 0; i < 128 && text[i] != 0; ++i)
                result += text[i] < 128 ? static_cast<char> (text[i]) : '?';

            return result;
        }

        // The host application that the plug-in is initialised with. It can
        // create nothing: the component and the controller are connected to
        // each other directly, so no message object is needed.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
        class HostApplication final : public Vst::IHostApplication
        {
        public:
            virtual ~HostApplication() = default;

            tresult PLUGIN_API getName (Vst::String128 name) override
            {
                const char text[] = "Tarnhowl direct test host";
                std::fill (name, name + 128, 0);

                // The loop stops before the text's terminating zero; the fill above leaves the
                // rest of the buffer zero, so the name is terminated.
                for (size_t i = 0; i + 1 < sizeof (text); ++i)
                    name[i] = static_cast<Vst::TChar> (text[i]);

                return kResultOk;
            }

            // The plug-in gets no objects from this host; the out pointer is cleared so it never
            // reads an unset value.
            tresult PLUGIN_API createInstance (TUID, TUID, void** object) override
            {
                *object = nullptr;
                return kNotImplemented;
            }

            tresult PLUGIN_API queryInterface (const TUID queried, void** object) override
            {
                if (isInterface<Vst::IHostApplication> (queried))
                {
                    *object = this;
                    return kResultOk;
                }

                *object = nullptr;
                return kNoInterface;
            }

            // Reference counts are not tracked: the single instance is a static object and is
            // never deleted through release.
            uint32 PLUGIN_API addRef() override { return 1; }
            uint32 PLUGIN_API release() override { return 1; }
        };
#pragma GCC diagnostic pop

        // One instance is shared by every host opened in the program and lives as long as the
        // program.
        HostApplication hostApplication;
    }

    //==========================================================================
    void HoldingComponentHandler::arm()
    {
        // Each arm catches only the next latency-change restart, since restartComponent clears
        // armed when it takes the hold; held and released are reset for that new hold.
        const std::lock_guard<std::mutex> lock (mutex);
        armed = true;
        held = false;
        released = false;
    }

    void HoldingComponentHandler::waitUntilHeld()
    {
        std::unique_lock<std::mutex> lock (mutex);
        // The predicate covers a hold taken before this wait starts, as well as spurious wakeups.
        changed.wait (lock, [this] { return held; });
    }

    void HoldingComponentHandler::letGo()
    {
        {
            const std::lock_guard<std::mutex> lock (mutex);
            released = true;
        }
        // Notifying after the lock is dropped wakes the thread blocked in restartComponent, which
        // then rechecks released.
        changed.notify_all();
    }

    void HoldingComponentHandler::waitForLatencyRestarts (int count)
    {
        std::unique_lock<std::mutex> lock (mutex);
        // A held restart is counted only after letGo, because the count is raised after the hold
        // ends.
        changed.wait (lock, [this, count] { return latencyRestarts >= count; });
    }

    std::thread::id HoldingComponentHandler::heldThread() const
    {
        const std::lock_guard<std::mutex> lock (mutex);
        // Holds a default-constructed thread id until the first hold is taken.
        return holder;
    }

    // Edits from the controller are accepted and ignored.
    Steinberg::tresult PLUGIN_API HoldingComponentHandler::beginEdit (Steinberg::Vst::ParamID)
    {
        return Steinberg::kResultOk;
    }

    Steinberg::tresult PLUGIN_API HoldingComponentHandler::performEdit (Steinberg::Vst::ParamID,
                                                                        Steinberg::Vst::ParamValue)
    {
        return Steinberg::kResultOk;
    }

    Steinberg::tresult PLUGIN_API HoldingComponentHandler::endEdit (Steinberg::Vst::ParamID)
    {
        return Steinberg::kResultOk;
    }

    Steinberg::tresult PLUGIN_API HoldingComponentHandler::restartComponent (Steinberg::int32 flags)
    {
        // Only restarts that carry the latency-change flag are held or counted; every other
        // restart is accepted at once.
        if ((flags & Steinberg::Vst::kLatencyChanged) == 0)
            return Steinberg::kResultOk;

        std::unique_lock<std::mutex> lock (mutex);

        // The wait releases the mutex while blocked, so waitUntilHeld and letGo can run, while the
        // calling plug-in thread stays inside this call until letGo.
        if (armed)
        {
            armed = false;
            held = true;
            holder = std::this_thread::get_id();
            changed.notify_all();
            changed.wait (lock, [this] { return released; });
        }

        // After arming, waitForLatencyRestarts(1) therefore returns only once the held call has
        // been let go.
        ++latencyRestarts;
        changed.notify_all();
        return Steinberg::kResultOk;
    }

    Steinberg::tresult PLUGIN_API HoldingComponentHandler::queryInterface (const Steinberg::TUID queried, void** object)
    {
        if (isInterface<Steinberg::Vst::IComponentHandler> (queried))
        {
            *object = this;
            return Steinberg::kResultOk;
        }

        *object = nullptr;
        return Steinberg::kNoInterface;
    }

    //==========================================================================
    DirectVst3Host::DirectVst3Host (const std::string& sharedObjectPath, HoldingComponentHandler& handler)
    {
        // A failed open is recorded as a non-fatal test failure; the destructor still tears down
        // whatever remains.
        if (! open (sharedObjectPath, handler))
        {
            ADD_FAILURE() << "cannot open " << sharedObjectPath << " as a VST3 effect";
            releaseAndClear (controller);
            releaseAndClear (processor);
        }
    }

    DirectVst3Host::~DirectVst3Host()
    {
        // Teardown reverses open: stop processing, deactivate, disconnect, then terminate the
        // controller before the component.
        if (processing && processor != nullptr)
            processor->setProcessing (false);

        if (active && component != nullptr)
            component->setActive (false);

        if (componentConnection != nullptr && controllerConnection != nullptr)
        {
            // Both directions are disconnected, mirroring the two connect calls in open.
            componentConnection->disconnect (controllerConnection);
            controllerConnection->disconnect (componentConnection);
        }

        releaseAndClear (componentConnection);
        releaseAndClear (controllerConnection);
        releaseAndClear (units);

        if (controller != nullptr)
        {
            // The handler is cleared before terminate so the controller keeps no pointer to the
            // caller's handler, which may be destroyed after this host.
            controller->setComponentHandler (nullptr);
            controller->terminate();
        }

        releaseAndClear (controller);
        releaseAndClear (processor);

        if (component != nullptr)
            component->terminate();

        releaseAndClear (component);
        releaseAndClear (factory);

        // The module stays loaded: the plug-in's message thread belongs to it.
        if (module != nullptr)
            if (auto* exitModule = reinterpret_cast<bool (*)()> (dlsym (module, "ModuleExit")))
                exitModule();
    }

    bool DirectVst3Host::open (const std::string& sharedObjectPath, HoldingComponentHandler& handler)
    {
        using namespace Steinberg;

        // RTLD_NOW resolves every symbol at load, so an unresolved symbol fails here rather than
        // mid-test; RTLD_LOCAL keeps the plug-in's symbols out of the global namespace.
        module = dlopen (sharedObjectPath.c_str(), RTLD_NOW | RTLD_LOCAL);

        if (module == nullptr)
            return false;

        auto* entry = reinterpret_cast<bool (*) (void*)> (dlsym (module, "ModuleEntry"));
        auto* getFactory = reinterpret_cast<IPluginFactory*(PLUGIN_API*) ()> (dlsym (module, "GetPluginFactory"));

        // ModuleEntry must be called with the handle and succeed before the factory is requested.
        if (entry == nullptr || getFactory == nullptr || ! entry (module))
            return false;

        factory = getFactory();

        if (factory == nullptr)
            return false;

        // The loop ends at the first class in the audio-effect category that yields an IComponent;
        // classes of other categories are skipped.
        for (int32 i = 0; i < factory->countClasses() && component == nullptr; ++i)
        {
            PClassInfo info;

            if (factory->getClassInfo (i, &info) != kResultOk || std::strcmp (info.category, kVstAudioEffectClass) != 0)
                continue;

            void* created = nullptr;

            if (factory->createInstance (info.cid, Vst::IComponent::iid, &created) == kResultOk)
                component = static_cast<Vst::IComponent*> (created);
        }

        // The component must be initialised before it is asked for its controller's class id.
        if (component == nullptr || component->initialize (&hostApplication) != kResultOk)
            return false;

        TUID controllerId;
        void* created = nullptr;

        if (component->getControllerClassId (controllerId) != kResultOk
            || factory->createInstance (controllerId, Vst::IEditController::iid, &created) != kResultOk)
            return false;

        controller = static_cast<Vst::IEditController*> (created);

        if (controller->initialize (&hostApplication) != kResultOk)
            return false;

        componentConnection = queryFrom<Vst::IConnectionPoint> (component);
        controllerConnection = queryFrom<Vst::IConnectionPoint> (controller);

        // Without a connection point on both sides the two cannot be linked, and open fails.
        if (componentConnection == nullptr || controllerConnection == nullptr)
            return false;

        componentConnection->connect (controllerConnection);
        controllerConnection->connect (componentConnection);

        if (controller->setComponentHandler (&handler) != kResultOk)
            return false;

        processor = queryFrom<Vst::IAudioProcessor> (component);
        units = queryFrom<Vst::IUnitInfo> (controller);

        if (processor == nullptr || units == nullptr)
            return false;

        // Realtime processing of 32-bit floats, at most kBlockSize samples per block, at
        // kSampleRate.
        Vst::ProcessSetup setup { Vst::kRealtime, Vst::kSample32, kBlockSize, kSampleRate };

        if (processor->setupProcessing (setup) != kResultOk)
            return false;

        // Bus 0 in each direction is activated, matching the one input and one output bus passed
        // in processOneBlock.
        component->activateBus (Vst::kAudio, Vst::kInput, 0, true);
        component->activateBus (Vst::kAudio, Vst::kOutput, 0, true);

        // Open succeeds only when a program parameter and a program list of the same length are
        // found.
        return findProgramParameter();
    }

    bool DirectVst3Host::findProgramParameter()
    {
        using namespace Steinberg;

        bool found = false;

        for (int32 i = 0; i < controller->getParameterCount() && ! found; ++i)
        {
            Vst::ParameterInfo info {};

            if (controller->getParameterInfo (i, info) == kResultOk
                && (info.flags & Vst::ParameterInfo::kIsProgramChange) != 0)
            {
                programParameter = info.id;
                // stepCount counts the steps between values, so stepCount 7 means 8 programs.
                numPrograms = info.stepCount + 1;
                found = true;
            }
        }

        Vst::ProgramListInfo list {};

        // Only the first program list, at index 0, is considered.
        if (! found || units->getProgramListCount() < 1 || units->getProgramListInfo (0, list) != kResultOk)
            return false;

        programList = list.id;
        // Succeeds only when the list's count equals the parameter's, for example 8 and 8.
        return list.programCount == numPrograms;
    }

    void DirectVst3Host::setActive (bool shouldBeActive)
    {
        // ASSERT_EQ returns from this function on failure, leaving active unchanged, so the
        // destructor never deactivates a component that was not activated.
        ASSERT_EQ (component->setActive (shouldBeActive), Steinberg::kResultOk);
        active = shouldBeActive;
    }

    void DirectVst3Host::processOneBlock()
    {
        using namespace Steinberg;

        // Processing is switched on once, before the first block; the flag tells the destructor to
        // switch it off again.
        if (! processing)
        {
            ASSERT_EQ (processor->setProcessing (true), kResultOk);
            processing = true;
        }

        // The input is silence and the output is not kept: the call only runs one block of
        // processing.
        std::vector<float> input (static_cast<size_t> (kBlockSize), 0.0f);
        std::array<std::vector<float>, 2> output { std::vector<float> (static_cast<size_t> (kBlockSize), 0.0f),
                                                   std::vector<float> (static_cast<size_t> (kBlockSize), 0.0f) };
        std::array<float*, 1> inputChannels { input.data() };
        std::array<float*, 2> outputChannels { output[0].data(), output[1].data() };

        Vst::AudioBusBuffers inputBus;
        inputBus.numChannels = 1;
        inputBus.channelBuffers32 = inputChannels.data();

        Vst::AudioBusBuffers outputBus;
        outputBus.numChannels = 2;
        outputBus.channelBuffers32 = outputChannels.data();

        // No parameter changes or events are passed; those fields keep the values ProcessData is
        // constructed with.
        Vst::ProcessData data;
        data.processMode = Vst::kRealtime;
        data.symbolicSampleSize = Vst::kSample32;
        data.numSamples = kBlockSize;
        data.numInputs = 1;
        data.numOutputs = 1;
        data.inputs = &inputBus;
        data.outputs = &outputBus;

        EXPECT_EQ (processor->process (data), kResultOk);
    }

    void DirectVst3Host::setProgram (int program)
    {
        // A program index is mapped onto the normalised range as program / (numPrograms - 1): with
        // 8 programs, program 3 becomes 3 / 7 ≈ 0.4286.
        const auto steps = static_cast<double> (numPrograms - 1);
        EXPECT_EQ (controller->setParamNormalized (programParameter, static_cast<double> (program) / steps),
                   Steinberg::kResultOk);
    }

    std::string DirectVst3Host::programName (int program)
    {
        Steinberg::Vst::String128 name {};
        EXPECT_EQ (units->getProgramName (programList, program, name), Steinberg::kResultOk);
        // Non-ASCII characters in the name come back as '?'.
        return fromString128 (name);
    }

    //==========================================================================
    HangWatchdog::HangWatchdog (std::string whatIsGuarded)
        : thread (
            [this, what = std::move (whatIsGuarded)]
            {
                std::unique_lock<std::mutex> lock (mutex);

                // The predicate wait returns true once the destructor sets done within kHangLimit,
                // and the thread ends quietly; it returns false only when the limit passes.
                if (finished.wait_for (lock, kHangLimit, [this] { return done; }))
                    return;

                // The test's own output may be captured; this goes straight out.
                const auto message = "\nHUNG: " + what + "\n";
                // Writing to the descriptor goes around any capture of the test's streams; the
                // byte count is deliberately ignored.
                [[maybe_unused]] const auto written = ::write (STDOUT_FILENO, message.data(), message.size());
                // _Exit ends the process at once, running no destructors or exit handlers, so the
                // hung call cannot hold up the exit, and the run fails.
                std::_Exit (EXIT_FAILURE);
            })
    {
    }

    HangWatchdog::~HangWatchdog()
    {
        {
            const std::lock_guard<std::mutex> lock (mutex);
            // Setting done under the lock means the watchdog cannot miss it between checking the
            // predicate and going to sleep.
            done = true;
        }

        finished.notify_all();
        // The watchdog sees done and returns, so the join finishes promptly.
        thread.join();
    }
}
