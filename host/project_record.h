#pragma once
// The engine's project record as the host keeps it: owned texts, handed to the engine as the
// engine's plain record for the length of one call.

#include "norvex/engine.h"

#include <string>
#include <vector>

namespace norvex::host {

class ProjectRecord {
public:
    // The record of the application that lies in `dataFolder` beside the program: its
    // assets, the engine's ICU data and the application code.
    static ProjectRecord fromDataFolder(const std::string &dataFolder);

    std::string assetsPath;
    std::string icuDataPath;
    std::string appLibraryPath;
    std::string entryPoint; // empty: the application's default entry
    std::vector<std::string> entryArguments;

    // The engine's record over this object's texts; valid while it and this object are
    // unchanged.
    class EngineRecord {
    public:
        explicit EngineRecord(const ProjectRecord &project);
        EngineRecord(const EngineRecord &) = delete;
        EngineRecord &operator=(const EngineRecord &) = delete;
        const NorvexProjectRecord *get() const { return &_record; }

    private:
        std::vector<const char *> _arguments;
        NorvexProjectRecord _record;
    };
};

} // namespace norvex::host
