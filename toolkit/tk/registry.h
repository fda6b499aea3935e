#pragma once
// The service registry: one instance per type, owned here, optionally scoped to the route that
// registered it. Screens register their chain freely: a type already registered keeps its
// instance, so every screen of a feature shares one controller.

#include <QObject>
#include <QPointer>
#include <functional>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace tk {

class ServiceRegistry {
public:
    static ServiceRegistry &instance();

    // Registers a builder that runs at the first lookup. With `recreate`, the builder stays
    // after its instance was removed and runs again at the next lookup.
    template <class T>
    void lazyPut(std::function<T *()> builder, bool recreate = false)
    {
        static_assert(std::is_base_of_v<QObject, T>);
        const auto key = std::type_index(typeid(T));
        if (m_entries.count(key))
            return;
        Entry e;
        e.builder = [builder]() -> QObject * { return builder(); };
        e.recreate = recreate;
        e.routeId = m_buildingRoute;
        insert(key, std::move(e));
    }

    // Registers `object`, or, when the type is already registered, drops `object` (its
    // constructor has run) and returns the instance that is kept.
    template <class T>
    T *put(T *object, bool permanent = false)
    {
        static_assert(std::is_base_of_v<QObject, T>);
        const auto key = std::type_index(typeid(T));
        if (m_entries.count(key)) {
            if (object != lookup(key))
                delete object;
            return static_cast<T *>(lookup(key));
        }
        Entry e;
        e.instance = object;
        e.permanent = permanent;
        e.routeId = permanent ? -1 : m_buildingRoute;
        insert(key, std::move(e));
        return object;
    }

    // The registered instance (built now when the entry is lazy), or nullptr.
    template <class T>
    T *find()
    {
        return static_cast<T *>(lookup(std::type_index(typeid(T))));
    }

    template <class T>
    bool isRegistered() const
    {
        return m_entries.count(std::type_index(typeid(T))) != 0;
    }

    template <class T>
    T *putOrFind(std::function<T *()> builder)
    {
        if (isRegistered<T>())
            return find<T>();
        return put<T>(builder());
    }

    // Removes the instance (and the entry, unless it is recreated when needed). Permanent
    // entries stay unless `force` is given.
    template <class T>
    bool remove(bool force = false)
    {
        return removeKey(std::type_index(typeid(T)), force);
    }

    // Route scoping, driven by the navigator: registrations made while a route is built belong
    // to that route and go with it.
    void beginRoute(int routeId) { m_buildingRoute = routeId; }
    void endRoute() { m_buildingRoute = -1; }
    void removeRoute(int routeId);

    // Drops every entry, permanent ones included (tests).
    void reset();

private:
    struct Entry {
        std::function<QObject *()> builder;
        QObject *instance = nullptr;
        bool recreate = false;
        bool permanent = false;
        int routeId = -1;
    };

    QObject *lookup(std::type_index key);
    void insert(std::type_index key, Entry e);
    bool removeKey(std::type_index key, bool force);
    static void dispose(QObject *o);

    std::unordered_map<std::type_index, Entry> m_entries;
    std::vector<std::type_index> m_order;
    int m_buildingRoute = -1;
};

inline ServiceRegistry &registry() { return ServiceRegistry::instance(); }

} // namespace tk
