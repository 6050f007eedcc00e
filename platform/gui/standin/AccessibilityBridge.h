/* What the window stand-in and its accessibility bridge (a plugin library, loaded
 * only when assistive technology is on) tell each other. Plain C, so that the
 * plugin needs nothing of the library but this file. A node is a window of the
 * stand-in; the bridge asks the host about it each time (texts change after a
 * window is made) and is told when one goes, after which it never passes it
 * again. Every call happens on the thread of the message loop. */
#ifndef KELD_GUI_ACCESSIBILITYBRIDGE_H
#define KELD_GUI_ACCESSIBILITYBRIDGE_H

#ifdef __cplusplus
extern "C" {
#endif

#define KELD_ACCESSIBILITY_VERSION 1

typedef void* KeldAccessibleNode;

enum KeldAccessibleRole {
  KELD_ROLE_UNKNOWN = 0,
  KELD_ROLE_DIALOG,
  KELD_ROLE_FRAME,
  KELD_ROLE_LABEL,
  KELD_ROLE_LINK,
  KELD_ROLE_PUSH_BUTTON,
  KELD_ROLE_PANEL
};

enum KeldAccessibleState {
  KELD_STATE_VISIBLE = 1 << 0,
  KELD_STATE_ENABLED = 1 << 1,
  KELD_STATE_FOCUSABLE = 1 << 2,
  KELD_STATE_FOCUSED = 1 << 3,
  KELD_STATE_ACTIVE = 1 << 4 /* a top-level window that holds the keyboard */
};

/* Laid out as poll()'s and GLib's records of a descriptor to wait on. */
typedef struct KeldWaitFd {
  int fd;
  unsigned short events;
  unsigned short revents;
} KeldWaitFd;

typedef struct KeldAccessibilityHost {
  int version;
  const char* applicationName; /* UTF-8 */
  /* The shown top-level windows (not tooltips), up to max; returns how many there are. */
  int (*topLevels)(KeldAccessibleNode* out, int max);
  KeldAccessibleNode (*parent)(KeldAccessibleNode node); /* null for a top-level window */
  int (*childCount)(KeldAccessibleNode node);
  KeldAccessibleNode (*child)(KeldAccessibleNode node, int index);
  int (*indexInParent)(KeldAccessibleNode node);
  int (*role)(KeldAccessibleNode node);
  /* The name in UTF-8, cut to fit size with its NUL; returns its full length. */
  int (*name)(KeldAccessibleNode node, char* buffer, int size);
  unsigned (*states)(KeldAccessibleNode node);
  /* Where it is on the screen, in device pixels. */
  void (*extents)(KeldAccessibleNode node, int* x, int* y, int* width, int* height);
  /* What a click does, done on the next turn of the loop; 0 when it has none. */
  int (*doAction)(KeldAccessibleNode node);
  int (*grabFocus)(KeldAccessibleNode node);
} KeldAccessibilityHost;

typedef struct KeldAccessibilityPlugin {
  int version;
  void (*windowShown)(KeldAccessibleNode top, int shown);
  void (*nodeGone)(KeldAccessibleNode node);
  void (*focusChanged)(KeldAccessibleNode from, KeldAccessibleNode to);
  void (*nameChanged)(KeldAccessibleNode node);
  /* The loop's wait: the descriptors to watch beside the display (up to max;
   * returns how many there are) and how long at most to wait (-1: no limit). */
  int (*prepare)(KeldWaitFd* fds, int max, int* timeoutMs);
  /* After the wait, with what it found; nonzero when something was done. */
  int (*dispatch)(KeldWaitFd* fds, int count);
} KeldAccessibilityPlugin;

/* The plugin's one entry point; null when the accessibility bus cannot be reached. */
typedef const KeldAccessibilityPlugin* (*KeldAccessibilityStartFn)(const KeldAccessibilityHost* host);
#define KELD_ACCESSIBILITY_START "KeldAccessibilityStart"

#ifdef __cplusplus
}
#endif

#endif
