/*
 * Looks up a fixture's text by name in the map fixtureFiles() returns and parses it as JSON,
 * throwing when the name is absent.
 */
#include "server.h"

#include <boost/json/parse.hpp>
#include <map>
#include <stdexcept>

namespace devserver {

const std::map<std::string, std::string> &fixtureFiles();

bj::value fixture(const std::string &name)
{
    const auto &files = fixtureFiles();
    const auto it = files.find(name);
    if (it == files.end())
        throw std::runtime_error("no fixture " + name);
    return bj::parse(it->second);
}

} // namespace devserver
