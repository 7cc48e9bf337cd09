/* Drives sextant.exe for the README's screenshot: starts it on the demo beside it, steps into
   Square with the step command so that the trees show running procedures and variables, brings
   its window to the front and prints the window's screen rectangle ("x y w h") for the crop; once
   the caller has taken the picture it writes a line, and the driver ends the Sextant it started.
   A console program. */
#include <stdio.h>
#include <string.h>
#include <windows.h>

#include <commctrl.h>

#define STEP_COMMAND 101
#define STEPS 6

typedef struct {
    DWORD pid;
    const char* cls;
    const char* title;
    HWND found;
} Search;

static BOOL CALLBACK match(HWND window, LPARAM param) {
    Search* s = (Search*)param;
    DWORD pid = 0;
    char cls[64] = {0}, title[256] = {0};
    GetWindowThreadProcessId(window, &pid);
    if (pid != s->pid || !IsWindowVisible(window)) return TRUE;
    GetClassNameA(window, cls, sizeof cls);
    GetWindowTextA(window, title, sizeof title);
    if (lstrcmpiA(cls, s->cls) != 0 || (s->title && strcmp(title, s->title) != 0)) return TRUE;
    s->found = window;
    return FALSE;
}

static HWND wait_window(DWORD pid, const char* cls, const char* title, DWORD ms) {
    DWORD begin = GetTickCount();
    while (GetTickCount() - begin < ms) {
        Search s = {pid, cls, title, NULL};
        EnumWindows(match, (LPARAM)&s);
        if (s.found) return s.found;
        Sleep(100);
    }
    return NULL;
}

/* Opens every root item of the visible trees, so that the variables show. */
static BOOL CALLBACK expand(HWND child, LPARAM param) {
    char cls[64] = {0};
    (void)param;
    GetClassNameA(child, cls, sizeof cls);
    if (lstrcmpiA(cls, WC_TREEVIEWA) != 0 || !IsWindowVisible(child)) return TRUE;
    for (HTREEITEM item = (HTREEITEM)SendMessageA(child, TVM_GETNEXTITEM, TVGN_ROOT, 0); item;
         item = (HTREEITEM)SendMessageA(child, TVM_GETNEXTITEM, TVGN_NEXT, (LPARAM)item))
        SendMessageA(child, TVM_EXPAND, TVE_EXPAND, (LPARAM)item);
    return TRUE;
}

int main(void) {
    char line[MAX_PATH * 2] = "sextant.exe demo.exe";
    STARTUPINFOA startup;
    memset(&startup, 0, sizeof startup);
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started;
    if (!CreateProcessA("sextant.exe", line, NULL, NULL, FALSE, 0, NULL, NULL, &startup, &started)) {
        fprintf(stderr, "shot: sextant.exe did not start (%lu)\n", GetLastError());
        return 1;
    }
    HWND main = wait_window(started.dwProcessId, "DEBUGGER", NULL, 30000);
    if (!main) {
        fprintf(stderr, "shot: no Sextant window\n");
        TerminateProcess(started.hProcess, 1);
        return 1;
    }
    SetWindowPos(main, NULL, 0, 0, 1100, 720, SWP_NOZORDER | SWP_NOMOVE);
    Sleep(3000); /* the demo reaches its first line */
    for (int i = 0; i < STEPS; i++) {
        PostMessageA(main, WM_COMMAND, STEP_COMMAND, 0);
        Sleep(700);
    }
    EnumChildWindows(main, expand, 0);
    /* The demo's console opens over Sextant: Sextant goes in front of it. */
    SetWindowPos(main, HWND_TOPMOST, 20, 20, 0, 0, SWP_NOSIZE);
    SetForegroundWindow(main);
    Sleep(1500);
    RECT r;
    GetWindowRect(main, &r);
    printf("%ld %ld %ld %ld\n", r.left, r.top, r.right - r.left, r.bottom - r.top);
    fflush(stdout);
    char done[16];
    fgets(done, sizeof done, stdin);
    TerminateProcess(started.hProcess, 0);
    WaitForSingleObject(started.hProcess, 10000);
    CloseHandle(started.hThread);
    CloseHandle(started.hProcess);
    return 0;
}
