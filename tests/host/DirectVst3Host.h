#pragma once

// A VST3 host written against the format's own interfaces, as a small host
// application would be: the bundle's shared object opened with dlopen, its
// factory, the component and its edit controller connected to each other,
// and a component handler of the host's own. Nothing here goes through the
// framework's hosting classes, so no call is routed to a message thread that
// the host does not know about.

#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>
#include <pluginterfaces/vst/ivsthostapplication.h>
#include <pluginterfaces/vst/ivstmessage.h>
#include <pluginterfaces/vst/ivstunits.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace tarnhowl::test
{
    // The host's answer to the plug-in's restartComponent. Armed, the first
    // restart that reports a latency change holds the calling thread (the
    // plug-in's message thread) inside the call until the host's own thread
    // has finished what it does meanwhile, as a host does that hands the
    // restart to its UI thread and waits for it.
    // The format's interfaces have no virtual destructors; objects of ours
    // are never deleted through them.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
    class HoldingComponentHandler final : public Steinberg::Vst::IComponentHandler
    {
    public:
        virtual ~HoldingComponentHandler() = default;

        void arm();
        // Waits, without a time limit, until an armed restart is held.
        void waitUntilHeld();
        // Lets the held restart return.
        void letGo();
        // Waits, without a time limit, until this many latency restarts have returned.
        void waitForLatencyRestarts (int count);

        std::thread::id heldThread() const;

        Steinberg::tresult PLUGIN_API beginEdit (Steinberg::Vst::ParamID) override;
        Steinberg::tresult PLUGIN_API performEdit (Steinberg::Vst::ParamID, Steinberg::Vst::ParamValue) override;
        Steinberg::tresult PLUGIN_API endEdit (Steinberg::Vst::ParamID) override;
        Steinberg::tresult PLUGIN_API restartComponent (Steinberg::int32 flags) override;

        Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID queried, void** object) override;
        Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
        Steinberg::uint32 PLUGIN_API release() override { return 1; }

    private:
        mutable std::mutex mutex;
        std::condition_variable changed;
        bool armed = false;
        bool held = false;
        bool released = false;
        int latencyRestarts = 0;
        std::thread::id holder;
    };
#pragma GCC diagnostic pop

    // One instance of the plug-in in the bundle, set up as a host sets up an
    // effect: initialised, connected, given the handler, processing set up
    // for mono in and stereo out. Records a fatal test failure when any step
    // fails; isOpen tells.
    class DirectVst3Host
    {
    public:
        DirectVst3Host (const std::string& sharedObjectPath, HoldingComponentHandler& handler);
        ~DirectVst3Host();

        bool isOpen() const noexcept { return controller != nullptr && processor != nullptr; }

        void setActive (bool active);
        // One block of silence of kBlockSize samples, on the calling thread.
        void processOneBlock();

        // The program parameter's normalised value for a program, as a host
        // sets it, and the name the plug-in gives a program.
        void setProgram (int program);
        std::string programName (int program);
        int programCount() const noexcept { return numPrograms; }

    private:
        bool open (const std::string& sharedObjectPath, HoldingComponentHandler& handler);
        bool findProgramParameter();

        void* module = nullptr;
        Steinberg::IPluginFactory* factory = nullptr;
        Steinberg::Vst::IComponent* component = nullptr;
        Steinberg::Vst::IAudioProcessor* processor = nullptr;
        Steinberg::Vst::IEditController* controller = nullptr;
        Steinberg::Vst::IUnitInfo* units = nullptr;
        Steinberg::Vst::IConnectionPoint* componentConnection = nullptr;
        Steinberg::Vst::IConnectionPoint* controllerConnection = nullptr;

        Steinberg::Vst::ParamID programParameter = 0;
        Steinberg::Vst::ProgramListID programList = 0;
        int numPrograms = 0;
        bool active = false;
        bool processing = false;
    };

    // Ends the process with a message when the guarded work has not finished
    // in a span far beyond anything it needs: a hang is a failure, and a hung
    // test must not hold up the suite. It measures nothing.
    class HangWatchdog
    {
    public:
        explicit HangWatchdog (std::string whatIsGuarded);
        ~HangWatchdog();

    private:
        std::mutex mutex;
        std::condition_variable finished;
        bool done = false;
        std::thread thread;
    };
}
