/*
 * Implements BusCommand on GDBus. The constructor parses a one-method interface description and
 * asks the session bus for the name. When the bus connection is acquired, OnBusAcquired keeps a
 * reference to it and registers the object, whose calls go to OnCall. The destructor undoes these
 * steps in reverse order.
 */
#include "platform/bus_command.h"

#include <gio/gio.h>

namespace vostra::platform {

struct BusCommand::Impl {
    BusCommandAddress address;
    std::function<void()> run;
    GDBusNodeInfo* node = nullptr;
    GDBusConnection* connection = nullptr;
    guint owner = 0;
    guint registration = 0;

    static void OnCall(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method,
                       GVariant*, GDBusMethodInvocation* invocation, gpointer self) {
        auto* impl = static_cast<Impl*>(self);
        // Any other method name gets the standard UnknownMethod error. The known method is
        // answered before `run`, so the caller is not held up by its work.
        if (impl->address.method != method) {
            g_dbus_method_invocation_return_dbus_error(invocation, "org.freedesktop.DBus.Error.UnknownMethod",
                                                       "no such method");
            return;
        }
        g_dbus_method_invocation_return_value(invocation, nullptr);
        impl->run();
    }

    static void OnBusAcquired(GDBusConnection* connection, const gchar*, gpointer self) {
        static const GDBusInterfaceVTable kVTable = {&Impl::OnCall, nullptr, nullptr, {}};
        auto* impl = static_cast<Impl*>(self);
        // With no parsed node nothing is registered. The registration check keeps the object from
        // being registered a second time.
        if (impl->node == nullptr || impl->registration != 0) return;
        impl->connection = G_DBUS_CONNECTION(g_object_ref(connection));
        impl->registration = g_dbus_connection_register_object(
            connection, impl->address.object_path.c_str(), impl->node->interfaces[0], &kVTable, impl,
            nullptr, nullptr);
    }
};

BusCommand::BusCommand(BusCommandAddress address, std::function<void()> run)
    : m_impl(std::make_unique<Impl>()) {
    m_impl->address = std::move(address);
    m_impl->run = std::move(run);
    const std::string xml = "<node><interface name='" + m_impl->address.interface + "'><method name='" +
                            m_impl->address.method + "'/></interface></node>";
    m_impl->node = g_dbus_node_info_new_for_xml(xml.c_str(), nullptr);
    // If the XML does not parse, no name is requested and the command stays silent.
    if (m_impl->node == nullptr) return;
    // REPLACE takes the name from an owner that allows it, and ALLOW_REPLACEMENT lets a later
    // launcher take it in turn.
    m_impl->owner = g_bus_own_name(
        G_BUS_TYPE_SESSION, m_impl->address.bus_name.c_str(),
        static_cast<GBusNameOwnerFlags>(G_BUS_NAME_OWNER_FLAGS_ALLOW_REPLACEMENT |
                                        G_BUS_NAME_OWNER_FLAGS_REPLACE),
        &Impl::OnBusAcquired, nullptr, nullptr, m_impl.get(), nullptr);
}

BusCommand::~BusCommand() {
    // The object is unregistered while the connection reference is still held, and that reference
    // is dropped last.
    if (m_impl->registration != 0) g_dbus_connection_unregister_object(m_impl->connection, m_impl->registration);
    if (m_impl->owner != 0) g_bus_unown_name(m_impl->owner);
    if (m_impl->connection != nullptr) g_object_unref(m_impl->connection);
    if (m_impl->node != nullptr) g_dbus_node_info_unref(m_impl->node);
}

}  // namespace vostra::platform
