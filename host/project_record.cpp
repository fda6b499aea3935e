/*
 * Derives the engine's file paths from one data folder and lends them, with the entry point and
 * arguments, to the engine as its plain C record. fromDataFolder fills the paths, the caller adds
 * the entry arguments, and an EngineRecord built afterwards only points into the ProjectRecord's
 * strings, so the ProjectRecord must outlive it and stay unchanged.
 */
#include "project_record.h"

namespace norvex::host {

namespace {

// The engine's own name for its assets folder inside the data folder.
constexpr char engineAssetsFolder[] = "assets";

#if defined(_WIN32)
constexpr char separator = '\\';
#else
constexpr char separator = '/';
#endif

} // namespace

ProjectRecord ProjectRecord::fromDataFolder(const std::string &dataFolder)
{
    ProjectRecord project;
    // With "data" this gives "data\assets" on Windows and "data/assets" elsewhere.
    project.assetsPath = dataFolder + separator + engineAssetsFolder;
    project.icuDataPath = dataFolder + separator + "icudtl.dat";
    project.appLibraryPath = dataFolder + separator + "app.so";
    return project;
}

ProjectRecord::EngineRecord::EngineRecord(const ProjectRecord &project)
{
    // Holds only pointers into the project's own strings, so the project's arguments must not
    // change while this record is used.
    _arguments.reserve(project.entryArguments.size());
    for (const std::string &argument : project.entryArguments)
        _arguments.push_back(argument.c_str());
    // Zeroed before use, so any field not set below is null or zero; struct_size lets the engine
    // check which record layout it was given.
    _record = {};
    _record.struct_size = sizeof _record;
    _record.assets_path = project.assetsPath.c_str();
    _record.icu_data_path = project.icuDataPath.c_str();
    _record.app_library_path = project.appLibraryPath.c_str();
    _record.entry_point = project.entryPoint.empty() ? nullptr : project.entryPoint.c_str();
    _record.entry_argument_count = static_cast<int>(_arguments.size());
    // Points into this object's own vector, which is why EngineRecord cannot be copied: a copy
    // would still point into the source's vector.
    _record.entry_arguments = _arguments.data();
}

} // namespace norvex::host
