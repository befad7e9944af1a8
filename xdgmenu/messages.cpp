#include "messages.hpp"

#include <glib.h>

namespace xdgmenu {

namespace {
void dropMessage(const gchar*, GLogLevelFlags, const gchar*, gpointer) {}
GLogWriterOutput dropRecord(GLogLevelFlags, const GLogField*, gsize, gpointer) { return G_LOG_WRITER_HANDLED; }
void dropText(const gchar*) {}
}  // namespace

// A fatal message (a failed assertion in the menu library) still ends the
// process after its handler: the caller then reports the signal.
void silenceLibraryMessages() {
    g_log_set_writer_func(dropRecord, nullptr, nullptr);
    g_log_set_default_handler(dropMessage, nullptr);
    g_set_print_handler(dropText);
    g_set_printerr_handler(dropText);
}

}  // namespace xdgmenu
