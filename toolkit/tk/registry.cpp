#include "tk/registry.h"

#include <QCoreApplication>
#include <algorithm>

namespace tk {

ServiceRegistry &ServiceRegistry::instance()
{
    static ServiceRegistry registry;
    return registry;
}

QObject *ServiceRegistry::lookup(std::type_index key)
{
    auto it = m_entries.find(key);
    if (it == m_entries.end())
        return nullptr;
    if (!it->second.instance && it->second.builder) {
        QObject *built = it->second.builder();
        // The builder may have registered further types and rehashed the map.
        it = m_entries.find(key);
        if (it == m_entries.end())
            return built;
        it->second.instance = built;
    }
    return it->second.instance;
}

void ServiceRegistry::insert(std::type_index key, Entry e)
{
    m_entries.emplace(key, std::move(e));
    m_order.push_back(key);
}

void ServiceRegistry::dispose(QObject *o)
{
    if (!o)
        return;
    // Later, not now: the removal may run inside a slot or a coroutine of the object itself.
    if (QCoreApplication::instance())
        o->deleteLater();
    else
        delete o;
}

bool ServiceRegistry::removeKey(std::type_index key, bool force)
{
    auto it = m_entries.find(key);
    if (it == m_entries.end() || (it->second.permanent && !force))
        return false;
    dispose(it->second.instance);
    it->second.instance = nullptr;
    if (it->second.recreate && it->second.builder && !force)
        return true;
    m_entries.erase(it);
    m_order.erase(std::remove(m_order.begin(), m_order.end(), key), m_order.end());
    return true;
}

void ServiceRegistry::removeRoute(int routeId)
{
    // Newest first, so that a controller goes before the repository it was built on.
    const auto order = m_order;
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        auto e = m_entries.find(*it);
        if (e != m_entries.end() && e->second.routeId == routeId && !e->second.permanent)
            removeKey(*it, false);
    }
}

void ServiceRegistry::reset()
{
    const auto order = m_order;
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        removeKey(*it, true);
    m_entries.clear();
    m_order.clear();
    m_buildingRoute = -1;
}

} // namespace tk
