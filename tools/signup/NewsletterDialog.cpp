// The sign-up dialog: laid out in dialog units (a quarter of the font's average character width across, an eighth
// of its height down), so it keeps its proportions with any desktop font. Closing it sends the notice too, with
// whatever was typed; the worker or the 10-second timer ends it.
#include "tools/signup/NewsletterDialog.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <gtk/gtk.h>
#include <initializer_list>
#include <thread>

#include "COMMON/RegistryHelper.h"
#include "tools/signup/Signup.h"

namespace {

const char* const kTitle = "Brindlemox Newsletter";
const char* const kInvitation =
    "Be the first to try out our new game or screensaver!  Join our monthly newsletter to receive news about our "
    "latest releases, gaming and screensaver tips, and special offers.";
const char* const kPrivacy =
    "You are free to remove yourself from the list at any time, an unsubscription link is included in every "
    "newsletter.  Your information is not shared with anyone else and only used to send you our newsletter.";
const char* const kChecking = "Checking for later version.";
const char* const kRegistryKey = "Software\\Brindlemox Graphics";
const char* const kAskedValue = "ci asked";

const int kDialogWidth = 218, kDialogHeight = 169;     // dialog units
const guint kProgressStepMs = 100;

// The controls, by the numbers the layout is written in.
struct Dialog {
    GtkWidget*  window;
    GtkWidget*  layout;         // children at fixed places; its size is the dialog's, whatever they ask
    GtkWidget*  status;         // 1003, also the status line
    GtkWidget*  nameLabel;      // 1004
    GtkWidget*  name;           // 1000
    GtkWidget*  emailLabel;     // 1005
    GtkWidget*  email;          // 1001
    GtkWidget*  progress;       // 1007
    GtkWidget*  privacy;        // 1006
    GtkWidget*  button;         // 1, "Continue"
    double      unitX, unitY;   // pixels per dialog unit
    int         position;       // the progress counter
    guint       progressTimer, endTimer;
    bool        ended;
};

Dialog      s_dialog;
std::thread s_worker;

void Place(GtkWidget* w, int x, int y, int width, int height) {
    const Dialog& d = s_dialog;
    gtk_widget_set_size_request(w, (int)lround(width * d.unitX), (int)lround(height * d.unitY));
    gtk_layout_put(GTK_LAYOUT(d.layout), w, (int)lround(x * d.unitX), (int)lround(y * d.unitY));
}

GtkWidget* Text(const char* text, bool wrap) {
    GtkWidget* label = gtk_label_new(text);
    gtk_label_set_xalign(GTK_LABEL(label), 0.0f);
    gtk_label_set_yalign(GTK_LABEL(label), 0.0f);
    if (wrap) {
        gtk_label_set_line_wrap(GTK_LABEL(label), TRUE);
        gtk_label_set_max_width_chars(GTK_LABEL(label), 1);     // wrap at the width the layout gives, no wider
    }
    return label;
}

// The dialog base units of the window's font: the average width of the Latin letters and the line height.
void MeasureDialogUnits(GtkWidget* window) {
    PangoLayout* layout = gtk_widget_create_pango_layout(window,
                                                         "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    int width = 0, height = 0;
    pango_layout_get_pixel_size(layout, &width, &height);
    g_object_unref(layout);
    const double average = (width / 26.0 + 1.0) / 2.0;
    s_dialog.unitX = (average > 1.0 ? average : 6.0) / 4.0;
    s_dialog.unitY = (height > 1 ? height : 13) / 8.0;
}

// Our envelope on a blue tile, drawn at the size the desktop asks for.
GdkPixbuf* DrawIcon(int size) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    cairo_t* cr = cairo_create(surface);
    const double s = size / 48.0;
    const double r = 8 * s;
    cairo_new_sub_path(cr);
    cairo_arc(cr, size - r, r, r, -M_PI / 2, 0);
    cairo_arc(cr, size - r, size - r, r, 0, M_PI / 2);
    cairo_arc(cr, r, size - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, r, r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, size);
    cairo_pattern_add_color_stop_rgb(sky, 0, 0.22, 0.52, 0.86);
    cairo_pattern_add_color_stop_rgb(sky, 1, 0.08, 0.25, 0.55);
    cairo_set_source(cr, sky);
    cairo_fill(cr);
    cairo_pattern_destroy(sky);

    cairo_rectangle(cr, 8 * s, 14 * s, 32 * s, 22 * s);
    cairo_set_source_rgb(cr, 0.97, 0.97, 0.94);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0.35, 0.35, 0.40);
    cairo_set_line_width(cr, size < 24 ? 1.0 : 1.5 * s);
    cairo_stroke(cr);
    cairo_move_to(cr, 8 * s, 14 * s);
    cairo_line_to(cr, 24 * s, 27 * s);
    cairo_line_to(cr, 40 * s, 14 * s);
    cairo_stroke(cr);

    cairo_arc(cr, 38 * s, 12 * s, 7 * s, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, 0.96, 0.55, 0.12);
    cairo_fill(cr);
    cairo_destroy(cr);
    GdkPixbuf* pixbuf = gdk_pixbuf_get_from_surface(surface, 0, 0, size, size);
    cairo_surface_destroy(surface);
    return pixbuf;
}

void SetIcons(GtkWindow* window) {
    GList* icons = nullptr;
    for (int size : {16, 32, 48})
        icons = g_list_append(icons, DrawIcon(size));
    gtk_window_set_icon_list(window, icons);
    g_list_free_full(icons, g_object_unref);
}

// The entry's text in the tool's 8-bit character set, at most 255 characters.
void ReadField(GtkWidget* entry, char* out) {
    const char* utf8 = gtk_entry_get_text(GTK_ENTRY(entry));
    gchar* latin1 = g_convert_with_fallback(utf8, -1, "ISO-8859-1", "UTF-8", "?", nullptr, nullptr, nullptr);
    snprintf(out, kFieldSize, "%s", latin1 ? latin1 : "");
    g_free(latin1);
}

void EndDialog(int) {
    if (s_dialog.ended)
        return;
    s_dialog.ended = true;
    g_dialogClosing = true;
    gtk_main_quit();
}

gboolean EndFromWorker(gpointer) {
    EndDialog(0);
    return G_SOURCE_REMOVE;
}

// The worker's thread may not touch the toolkit: it asks the dialog's thread to end the dialog.
void EndDialogFromAnyThread(int) { g_idle_add(&EndFromWorker, nullptr); }

gboolean OnProgressTimer(gpointer) {
    const int position = s_dialog.position < 100 ? s_dialog.position : 100;
    gtk_progress_bar_set_fraction(GTK_PROGRESS_BAR(s_dialog.progress), position / 100.0);
    ++s_dialog.position;
    return G_SOURCE_CONTINUE;
}

gboolean OnEndTimer(gpointer) {
    s_dialog.endTimer = 0;
    gtk_progress_bar_set_fraction(GTK_PROGRESS_BAR(s_dialog.progress), 1.0);
    EndDialog(0);
    return G_SOURCE_REMOVE;
}

// ================
// OnContinue
// The flag is set here, on the dialog's thread, so a second "Continue" can never start a second worker.
// ================
void OnContinue() {
    Dialog& d = s_dialog;
    if (g_pingStarted || d.ended)
        return;
    gtk_widget_show(d.window);
    gtk_label_set_text(GTK_LABEL(d.status), kChecking);
    ReadField(d.name, g_name);
    ReadField(d.email, g_email);
    g_emailValid = IsValidEmail(g_email);
    for (GtkWidget* w : {d.privacy, d.nameLabel, d.emailLabel, d.name, d.email, d.button})
        gtk_widget_hide(w);
    gtk_widget_show(d.progress);
    g_pingStarted = true;
    StartRequestClock();
    s_worker = std::thread(&PingThread);
    d.progressTimer = g_timeout_add(kProgressStepMs, &OnProgressTimer, nullptr);
    d.endTimer = g_timeout_add(kDialogTimeLimitMs, &OnEndTimer, nullptr);
}

gboolean PostContinue(gpointer) {
    OnContinue();
    return G_SOURCE_REMOVE;
}

// Closing the dialog sends the notice as "Continue" does; once the worker runs, only the worker or the timer ends it.
void OnCancel() {
    if (!g_pingStarted)
        g_idle_add(&PostContinue, nullptr);
}

void OnButton(GtkButton*, gpointer) { OnContinue(); }

gboolean OnDelete(GtkWidget*, GdkEvent*, gpointer) {
    OnCancel();
    return TRUE;
}

gboolean OnKey(GtkWidget*, GdkEventKey* event, gpointer) {
    if (event->keyval != GDK_KEY_Escape)
        return FALSE;
    OnCancel();
    return TRUE;
}

// Entries and the button as tight as the layout's 12 and 14 units allow; the progress bar fills its 15 units, as
// the desktop's own bar does.
void TightenControls() {
    char rules[512];
    const int bar = (int)lround(15 * s_dialog.unitY) - 2;
    snprintf(rules, sizeof rules,
             "entry { min-height: 0; padding-top: 1px; padding-bottom: 1px; }"
             "button { min-height: 0; padding-top: 1px; padding-bottom: 1px; }"
             "progressbar trough, progressbar progress { min-height: %dpx; }", bar > 4 ? bar : 4);
    GtkCssProvider* css = gtk_css_provider_new();
    gtk_css_provider_load_from_data(css, rules, -1, nullptr);
    gtk_style_context_add_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(css),
                                              GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    g_object_unref(css);
}

void Build() {
    Dialog& d = s_dialog;
    d.window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(d.window), kTitle);
    gtk_window_set_resizable(GTK_WINDOW(d.window), FALSE);
    gtk_window_set_position(GTK_WINDOW(d.window), GTK_WIN_POS_CENTER);
    gtk_window_set_type_hint(GTK_WINDOW(d.window), GDK_WINDOW_TYPE_HINT_DIALOG);
    gtk_window_set_modal(GTK_WINDOW(d.window), TRUE);
    SetIcons(GTK_WINDOW(d.window));
    MeasureDialogUnits(d.window);
    TightenControls();

    d.layout = gtk_layout_new(nullptr, nullptr);
    gtk_widget_set_size_request(d.layout, (int)lround(kDialogWidth * d.unitX), (int)lround(kDialogHeight * d.unitY));
    gtk_container_add(GTK_CONTAINER(d.window), d.layout);

    d.status = Text(kInvitation, true);
    Place(d.status, 7, 7, 204, 36);
    d.nameLabel = Text("Name:", false);
    Place(d.nameLabel, 10, 50, 30, 10);
    d.name = gtk_entry_new();
    Place(d.name, 40, 47, 171, 12);
    d.emailLabel = Text("Email:", false);
    Place(d.emailLabel, 10, 66, 30, 8);
    d.email = gtk_entry_new();
    Place(d.email, 40, 63, 171, 12);
    d.progress = gtk_progress_bar_new();
    Place(d.progress, 7, 82, 204, 15);
    gtk_widget_set_no_show_all(d.progress, TRUE);
    d.privacy = Text(kPrivacy, true);
    Place(d.privacy, 7, 102, 204, 36);
    d.button = gtk_button_new_with_label("Continue");
    Place(d.button, 161, 148, 50, 14);

    gtk_widget_set_can_default(d.button, TRUE);
    gtk_window_set_default(GTK_WINDOW(d.window), d.button);
    gtk_entry_set_activates_default(GTK_ENTRY(d.name), TRUE);
    gtk_entry_set_activates_default(GTK_ENTRY(d.email), TRUE);
    gtk_widget_grab_focus(d.name);

    g_signal_connect(d.button, "clicked", G_CALLBACK(&OnButton), nullptr);
    g_signal_connect(d.window, "delete-event", G_CALLBACK(&OnDelete), nullptr);
    g_signal_connect(d.window, "key-press-event", G_CALLBACK(&OnKey), nullptr);
}

} // namespace

// ================
// RunNewsletterDialog
// ================
int RunNewsletterDialog() {
    g_endDialog = &EndDialogFromAnyThread;
    Build();
    {
        // The key is made (or opened) for this step only and closed when the helper goes.
        RegistryHelper key;
        const host::LSTATUS opened = key.Create(host::HKEY_CURRENT_USER, kRegistryKey, nullptr, 0,
                                                host::KEY_ALL_ACCESS, nullptr, nullptr);
        if (strstr(g_commandLine, "askuser=0")) {
            gtk_label_set_text(GTK_LABEL(s_dialog.status), kChecking);
            g_idle_add(&PostContinue, nullptr);
        } else if (opened == host::ERROR_SUCCESS) {
            key.SetDword(kAskedValue, (uint32_t)time(nullptr));
        } else {
            char line[128];
            snprintf(line, sizeof line, "Brmx ContactInfo: the registry key cannot be opened (error %d)\n", opened);
            DebugOutput(line);
        }
    }
    gtk_widget_show_all(s_dialog.window);
    gtk_main();

    for (guint* timer : {&s_dialog.progressTimer, &s_dialog.endTimer})
        if (*timer) {
            g_source_remove(*timer);
            *timer = 0;
        }
    gtk_widget_destroy(s_dialog.window);
    return 0;
}

// The worker, if one runs, after the dialog has ended: it gives up its request at once, so a short wait is enough;
// one that still hangs in the system's name lookup is left to the end of the process.
bool FinishWorker(int waitMs) {
    if (!s_worker.joinable())
        return true;
    for (int waited = 0; !g_workerDone && waited < waitMs; waited += 10)
        g_usleep(10000);
    if (!g_workerDone) {
        s_worker.detach();
        return false;
    }
    s_worker.join();
    return true;
}
