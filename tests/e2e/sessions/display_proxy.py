# SPDX-License-Identifier: GPL-3.0-or-later
"""A display served by the row itself: a Unix socket at a display's abstract
name that forwards every connection to a real X server on another number,
byte for byte (file descriptors too: MIT-SHM passes them). It sees what the
program does to its display, and so gives the rows moments they can wait
for: a connection accepted, the n-th message the server sent back. Cut, the
display is gone as a killed server's is: the socket takes no connection any
more and every open connection ends."""
import array
import os
import random
import select
import socket
import struct
import threading

SOCKET_DIR = "/tmp/.X11-unix"


def _free(number):
    return not (os.path.exists(f"{SOCKET_DIR}/X{number}")
                or os.path.exists(f"/tmp/.X{number}-lock"))


class _Link:
    """One connection: the program's end and the server's end."""

    def __init__(self, client, server):
        self.client, self.server = client, server
        self.pending = b""  # the server's bytes not yet a whole message
        self.setup_done = False
        self.order = "<"
        self.head = b""  # the start of the program's next request, until its size is known
        self.skip = 0  # what is left of the program's current request
        self.client_setup_done = False


class DisplayProxy:
    """Serves a display number of its own (at random, at or above first, far
    from those the sessions' servers choose) for the X server of upstream
    (":N"). cut_after: cut once the server's message of that number (1 is
    the setup reply) has gone to the program; 0 cuts at the first accept.
    midway: cut in the middle of the message after that one instead, as a
    server killed while it writes leaves it."""

    def __init__(self, upstream, first=2000, cut_after=None, midway=False):
        self.upstream = f"{SOCKET_DIR}/X{upstream.lstrip(':').split('.')[0]}"
        self.cut_after = cut_after
        self.midway = midway
        self.accepted = threading.Event()
        self.gone = threading.Event()  # set once cut
        self.finished = threading.Event()
        self.messages = 0
        # how many of the server's messages had gone back when the program
        # asked for its first window (CreateWindow); None until it does
        self.first_window = None
        self.links = []
        self._lock = threading.Lock()
        self._cut = False
        for _ in range(50):
            number = first + random.randrange(6000)
            if not _free(number):
                continue
            listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
            try:
                listener.bind(f"\0{SOCKET_DIR}/X{number}")
            except OSError:
                listener.close()
                continue
            listener.listen(16)
            self.listener = listener
            self.display = f":{number}"
            break
        else:
            raise RuntimeError("no free display number for the proxy")
        self._wake_read, self._wake_write = os.pipe()
        self.thread = threading.Thread(target=self._run, daemon=True)
        self.thread.start()

    # ------------------------------------------------------------ control

    def cut(self):
        """The display goes: its socket and every connection close."""
        with self._lock:
            if not self._cut:
                self._cut_locked()
        os.write(self._wake_write, b"x")

    def close(self):
        self.cut()
        self.thread.join(5)
        os.close(self._wake_read)
        os.close(self._wake_write)

    # ------------------------------------------------------------ forwarding

    def _run(self):
        try:
            while not self._cut:
                with self._lock:
                    if self._cut:
                        break
                    watched = [self.listener] + [s for link in self.links
                                                 for s in (link.client, link.server)]
                try:
                    ready, _, _ = select.select(watched + [self._wake_read], [], [])
                except (OSError, ValueError):
                    # (cut meanwhile: the sockets were closed under the select)
                    continue
                with self._lock:
                    if self._cut:
                        break
                    for s in ready:
                        if s is self._wake_read:
                            continue
                        if s is self.listener:
                            self._accept()
                        else:
                            self._forward(s)
                        if self._cut:
                            break
        finally:
            self.finished.set()

    def _accept(self):
        client, _ = self.listener.accept()
        self.accepted.set()
        if self.cut_after == 0 and not self.midway:
            client.close()
            self._cut_locked()
            return
        server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        try:
            server.connect(self.upstream)
        except OSError:
            client.close()
            server.close()
            return
        self.links.append(_Link(client, server))

    def _cut_locked(self):
        self._cut = True
        self.gone.set()
        self.listener.close()
        for link in self.links:
            for s in (link.client, link.server):
                try:
                    s.shutdown(socket.SHUT_RDWR)
                except OSError:
                    pass
                s.close()

    def _forward(self, s):
        link = next((link for link in self.links if s in (link.client, link.server)), None)
        if link is None:  # dropped with its other end in this round
            return
        fds = array.array("i")
        try:
            data, ancillary, _, _ = s.recvmsg(65536, socket.CMSG_SPACE(16 * fds.itemsize))
        except OSError:
            data, ancillary = b"", []
        for level, kind, payload in ancillary:
            if level == socket.SOL_SOCKET and kind == socket.SCM_RIGHTS:
                fds.frombytes(payload[:len(payload) - len(payload) % fds.itemsize])
        if not data:
            for fd in fds:
                os.close(fd)
            self._drop(link)
            return
        if s is link.client:
            if not link.setup_done and link.order == "<" and data[:1] == b"B":
                link.order = ">"
            self._requests(link, data)
            self._send(link.server, data, fds)
            return
        link.pending += data
        whole = b""
        while True:
            size = self._message_size(link)
            if size is None or len(link.pending) < size:
                break
            if self.midway and self.messages == self.cut_after:
                self._send(link.client, whole + link.pending[:size // 2], fds)
                self._cut_locked()
                return
            whole += link.pending[:size]
            link.pending = link.pending[size:]
            link.setup_done = True
            self.messages += 1
            if self.cut_after is not None and not self.midway and self.messages >= self.cut_after:
                self._send(link.client, whole, fds)
                self._cut_locked()
                return
        if whole or fds:
            self._send(link.client, whole, fds)

    def _requests(self, link, data):
        """Follows the program's requests, only to see its first CreateWindow."""
        at = 0
        while at < len(data) and self.first_window is None:
            if link.skip:
                taken = min(link.skip, len(data) - at)
                link.skip -= taken
                at += taken
                continue
            take = min(self._head_size(link) - len(link.head), len(data) - at)
            link.head += data[at:at + take]
            at += take
            if len(link.head) < self._head_size(link):
                continue
            h = link.head
            if not link.client_setup_done:
                # the lengths of the authorization's name and data, each padded to 4 bytes
                name, auth = struct.unpack(link.order + "HH", h[6:10])
                size = 12 + -(-name // 4) * 4 + -(-auth // 4) * 4
                link.client_setup_done = True
            else:
                if h[0] == 1:  # CreateWindow
                    self.first_window = self.messages
                units = struct.unpack(link.order + "H", h[2:4])[0]
                if not units:  # BIG-REQUESTS: the length follows
                    units = struct.unpack(link.order + "I", h[4:8])[0]
                size = 4 * units
            link.skip = max(size - len(h), 0)
            link.head = b""

    @staticmethod
    def _head_size(link):
        """The bytes of a request's start that give its size."""
        if not link.client_setup_done:
            return 12
        if len(link.head) >= 4 and link.head[2:4] == b"\0\0":
            return 8
        return 4

    def _message_size(self, link):
        p = link.pending
        if not link.setup_done:
            if len(p) < 8:
                return None
            return 8 + 4 * struct.unpack(link.order + "H", p[6:8])[0]
        if len(p) < 32:
            return None
        kind = p[0] & 0x7F
        if kind == 1 or kind == 35:  # a reply, or an event of the Generic Event Extension
            return 32 + 4 * struct.unpack(link.order + "I", p[4:8])[0]
        return 32

    def _send(self, s, data, fds):
        try:
            if fds:
                sent = s.sendmsg([data], [(socket.SOL_SOCKET, socket.SCM_RIGHTS, fds.tobytes())])
                for fd in fds:
                    os.close(fd)
                s.sendall(data[sent:])
            else:
                s.sendall(data)
        except OSError:
            for fd in fds:
                os.close(fd)

    def _drop(self, link):
        for s in (link.client, link.server):
            s.close()
        self.links.remove(link)
