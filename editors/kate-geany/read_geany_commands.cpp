// SPDX-License-Identifier: MIT
// Reads the "Send Selection to" commands of a geany.conf as Geany 1.38 reads
// them (GKeyFile; group "geany", string lists "custom_commands" and
// "custom_commands_labels") and prints, for each, its label and the
// arguments Geany runs it with (g_shell_parse_argv, no shell), one a line:
//   label LABEL
//   arg ARGUMENT
// Status 1 when the file does not load, a list is missing, the lists differ
// in length or a command does not parse.
#include <glib.h>

#include <cstdio>

int main(int argc, char **argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s GEANY.CONF\n", argv[0]);
    return 64;
  }
  GKeyFile *config = g_key_file_new();
  GError *error = nullptr;
  if (!g_key_file_load_from_file(config, argv[1], G_KEY_FILE_NONE, &error)) {
    std::fprintf(stderr, "%s: %s\n", argv[1], error->message);
    return 1;
  }
  gchar **commands =
      g_key_file_get_string_list(config, "geany", "custom_commands", nullptr, nullptr);
  gchar **labels =
      g_key_file_get_string_list(config, "geany", "custom_commands_labels", nullptr, nullptr);
  if (commands == nullptr || labels == nullptr || g_strv_length(commands) == 0 ||
      g_strv_length(commands) != g_strv_length(labels)) {
    std::fprintf(stderr,
                 "%s: [geany] custom_commands and custom_commands_labels are not two lists "
                 "of the same length\n",
                 argv[1]);
    return 1;
  }
  int status = 0;
  for (guint i = 0; commands[i] != nullptr; ++i) {
    std::printf("label %s\n", labels[i]);
    gint count = 0;
    gchar **arguments = nullptr;
    if (!g_shell_parse_argv(commands[i], &count, &arguments, &error)) {
      std::fprintf(stderr, "%s: command %u: %s\n", argv[1], i + 1, error->message);
      g_clear_error(&error);
      status = 1;
      continue;
    }
    for (gint j = 0; j < count; ++j) std::printf("arg %s\n", arguments[j]);
    g_strfreev(arguments);
  }
  g_strfreev(commands);
  g_strfreev(labels);
  g_key_file_free(config);
  return status;
}
