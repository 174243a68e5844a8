#!/usr/bin/env python3
"""A fault proxy between the game and a local DynamoDB-compatible server.

Listens on 127.0.0.1 only and forwards each request to --target (also on
127.0.0.1), unless a fault is armed. Faults are set through POST /__fault with a
JSON body, and start with the first save of --arm-table that comes after them (in
the middle of a quiz, when that table is NUV_Answers):

  {"fault": "cut", "count": N}       N requests: half answered with nothing (the
                                     connection closes before the server sees them),
                                     half after the server stored them
  {"fault": "down", "seconds": S}    the proxy stops listening for S seconds (every
                                     connection refused, open ones closed)
  {"fault": "500", "count": N}       N answers of 500 InternalServerError
  {"fault": "throttle", "count": N}  N answers of 400 ThrottlingException
  {"fault": "slow", "count": N, "seconds": S}
                                     N requests forwarded at once, their answers held
                                     S seconds (past the client's time-out)
  {"fault": "reset", "count": N}     N requests forwarded, then the connection reset
                                     (RST) instead of an answer
  {"fault": "refuse", "table": T}    from now on (no arming save), every save of
                                     table T answered 500, the rest forwarded
  {"fault": "none"}                  everything passes again

GET /__fault answers {"faults": how many requests a fault took, "puts": [[table,
id], ...]} (every PutItem seen, in order, whatever happened to it). The proxy
writes its port to --port-file once it listens; it is stopped by its process id
(SIGTERM).
"""
import argparse
import http.client
import json
import os
import signal
import socket
import struct
import sys
import threading
import time
from urllib.parse import urlparse

ANSWER_500 = (500, b'{"__type":"com.amazonaws.dynamodb.v20120810#InternalServerError",'
                   b'"message":"fault proxy: internal error"}')
ANSWER_THROTTLE = (400, b'{"__type":"com.amazonaws.dynamodb.v20120810#ThrottlingException",'
                        b'"message":"fault proxy: rate exceeded"}')


class Faults:
    def __init__(self, arm_table):
        self.lock = threading.Lock()
        self.arm_table = arm_table
        self.pending = None  # set, waiting for the arming save
        self.active = None
        self.taken = 0
        self.puts = []
        self.down_until = 0.0

    def set(self, fault):
        with self.lock:
            self.active = None
            self.pending = None if fault.get("fault", "none") == "none" else dict(fault)
            if self.pending and self.pending["fault"] == "refuse":
                self.active, self.pending = self.pending, None

    def take(self, table, target):
        """The fault this request meets, or None."""
        with self.lock:
            if self.pending and target.endswith(".PutItem") and table == self.arm_table:
                self.active, self.pending = self.pending, None
                if self.active["fault"] == "down":
                    self.down_until = time.monotonic() + float(self.active.get("seconds", 30))
            fault = self.active
            if not fault:
                return None
            if fault["fault"] == "down":
                return None  # the listener's business
            if fault["fault"] == "refuse":
                if not target.endswith(".PutItem") or table != fault.get("table"):
                    return None
                self.taken += 1
                return dict(fault, nth=self.taken)
            fault["count"] = int(fault.get("count", 1)) - 1
            if fault["count"] < 0:
                self.active = None
                return None
            self.taken += 1
            return dict(fault, nth=self.taken)

    def down(self):
        with self.lock:
            if self.active and self.active["fault"] == "down":
                if time.monotonic() < self.down_until:
                    return True
                self.active = None
            return False

    def note_put(self, table, item_id):
        with self.lock:
            self.puts.append([table, item_id])

    def status(self):
        with self.lock:
            return {"faults": self.taken, "puts": list(self.puts)}


def read_request(conn):
    """One HTTP request from the connection: (method, path, headers, body) or None."""
    data = b""
    while b"\r\n\r\n" not in data:
        chunk = conn.recv(65536)
        if not chunk:
            return None
        data += chunk
    head, _, rest = data.partition(b"\r\n\r\n")
    lines = head.decode("latin-1").split("\r\n")
    method, path, _ = lines[0].split(" ", 2)
    headers = []
    for line in lines[1:]:
        name, _, value = line.partition(":")
        headers.append((name.strip(), value.strip()))
    length = int(next((v for n, v in headers if n.lower() == "content-length"), "0"))
    while len(rest) < length:
        chunk = conn.recv(65536)
        if not chunk:
            return None
        rest += chunk
    return method, path, headers, rest[:length]


def send_answer(conn, status, body, content_type="application/x-amz-json-1.0"):
    conn.sendall((f"HTTP/1.1 {status} {http.client.responses.get(status, 'Status')}\r\n"
                  f"Content-Type: {content_type}\r\nContent-Length: {len(body)}\r\n"
                  f"\r\n").encode("latin-1") + body)


def reset(conn):
    # SO_LINGER with a zero time: close sends RST, not FIN.
    conn.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
    conn.close()


class Proxy:
    def __init__(self, target, arm_table):
        url = urlparse(target)
        if url.hostname not in ("127.0.0.1", "localhost"):
            raise SystemExit("fault_proxy: the target must be on 127.0.0.1")
        self.target = (url.hostname, url.port)
        self.faults = Faults(arm_table)
        self.listener = None
        self.port = 0
        self.conns = set()
        self.conns_lock = threading.Lock()

    def listen(self):
        s = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        s.bind(("127.0.0.1", self.port))
        s.listen(64)
        s.settimeout(0.2)
        self.port = s.getsockname()[1]
        self.listener = s

    def serve(self):
        while True:
            if self.faults.down():
                if self.listener:
                    self.listener.close()
                    self.listener = None
                    with self.conns_lock:
                        for c in list(self.conns):
                            try:
                                c.shutdown(socket.SHUT_RDWR)
                            except OSError:
                                pass
                time.sleep(0.1)
                continue
            if not self.listener:
                self.listen()
            try:
                conn, _ = self.listener.accept()
            except socket.timeout:
                continue
            threading.Thread(target=self.handle, args=(conn,), daemon=True).start()

    def handle(self, conn):
        with self.conns_lock:
            self.conns.add(conn)
        upstream = http.client.HTTPConnection(*self.target, timeout=60)
        try:
            while True:
                request = read_request(conn)
                if request is None:
                    return
                method, path, headers, body = request
                if path.startswith("/__fault"):
                    self.control(conn, method, body)
                    continue
                if not self.forward(conn, upstream, method, path, headers, body):
                    return
        except (OSError, ValueError):
            return
        finally:
            with self.conns_lock:
                self.conns.discard(conn)
            upstream.close()
            try:
                conn.close()
            except OSError:
                pass

    def control(self, conn, method, body):
        if method == "POST":
            self.faults.set(json.loads(body or b"{}"))
        send_answer(conn, 200, json.dumps(self.faults.status()).encode(), "application/json")

    def forward(self, conn, upstream, method, path, headers, body):
        """False when the connection is to be dropped."""
        target = next((v for n, v in headers if n.lower() == "x-amz-target"), "")
        table, item_id = "", ""
        try:
            request = json.loads(body or b"{}")
            table = request.get("TableName", "")
            if target.endswith(".PutItem"):
                item_id = next(iter(request.get("Item", {}).get("Id", {}).values()), "")
                if not item_id:
                    item_id = next(iter(request.get("Item", {}).get("id", {}).values()), "")
        except (ValueError, AttributeError, StopIteration):
            pass
        if target.endswith(".PutItem"):
            self.faults.note_put(table, item_id)
        fault = self.faults.take(table, target)
        kind = fault["fault"] if fault else None
        if kind in ("500", "refuse", "throttle"):
            send_answer(conn, *(ANSWER_THROTTLE if kind == "throttle" else ANSWER_500))
            return True
        if kind == "cut" and fault["nth"] % 2 == 1:
            conn.shutdown(socket.SHUT_RDWR)  # never reaches the server
            return False
        keep = [(n, v) for n, v in headers
                if n.lower() not in ("host", "content-length", "connection")]
        upstream.putrequest(method, path, skip_host=True, skip_accept_encoding=True)
        upstream.putheader("Host", f"{self.target[0]}:{self.target[1]}")
        for n, v in keep:
            upstream.putheader(n, v)
        upstream.putheader("Content-Length", str(len(body)))
        upstream.endheaders(body)
        response = upstream.getresponse()
        answer = response.read()
        if kind == "cut":
            conn.shutdown(socket.SHUT_RDWR)  # stored, but the answer is lost
            return False
        if kind == "reset":
            reset(conn)
            return False
        if kind == "slow":
            time.sleep(float(fault.get("seconds", 16)))
        send_answer(conn, response.status, answer,
                    response.getheader("Content-Type", "application/x-amz-json-1.0"))
        return True


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--target", required=True, help="the server, http://127.0.0.1:PORT")
    p.add_argument("--port-file", required=True)
    p.add_argument("--arm-table", default="NUV_Answers")
    args = p.parse_args()
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
    proxy = Proxy(args.target, args.arm_table)
    proxy.listen()
    with open(args.port_file + ".tmp", "w") as f:
        f.write(str(proxy.port))
    os.replace(args.port_file + ".tmp", args.port_file)
    proxy.serve()


if __name__ == "__main__":
    main()
