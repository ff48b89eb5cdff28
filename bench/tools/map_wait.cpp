/* Starts a program and prints the milliseconds until it maps its first
 * window on the X display, then ends it (with --keep, leaves it running and
 * prints its process id as well).
 *   map_wait [--keep] PROGRAM [ARGS...]
 */
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <xcb/xcb.h>

static double now_ms(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

int main(int argc, char** argv) {
  int keep = argc > 1 && strcmp(argv[1], "--keep") == 0;
  char** cmd = argv + 1 + keep;
  if (!*cmd) {
    fprintf(stderr, "usage: map_wait [--keep] PROGRAM [ARGS...]\n");
    return 2;
  }
  xcb_connection_t* c = xcb_connect(NULL, NULL);
  if (xcb_connection_has_error(c)) {
    fprintf(stderr, "map_wait: no display\n");
    return 2;
  }
  xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  xcb_change_window_attributes(c, screen->root, XCB_CW_EVENT_MASK, &mask);
  xcb_flush(c);
  const double start = now_ms();
  pid_t child = fork();
  if (child == 0) {
    execvp(cmd[0], cmd);
    _exit(127);
  }
  double mapped = -1;
  xcb_generic_event_t* e;
  while (mapped < 0 && (e = xcb_wait_for_event(c))) {
    if ((e->response_type & 0x7f) == XCB_MAP_NOTIFY && !(reinterpret_cast<xcb_map_notify_event_t*>(e))->override_redirect)
      mapped = now_ms() - start;
    free(e);
  }
  if (keep) {
    printf("%.1f %d\n", mapped, (int)child);
  } else {
    printf("%.1f\n", mapped);
    kill(child, SIGTERM);
    waitpid(child, NULL, 0);
  }
  xcb_disconnect(c);
  return mapped < 0;
}
