#!/usr/bin/env python3
"""A plain, slow second LZHUF coder, written step by step from the algorithm
and kept apart from the C++ one. It works out the golden vectors that the codec
tests freeze:  lzh_reference.py golden   prints them as C++ initialisers;
lzh_reference.py pack FILE  prints the code of a file in hex."""

import sys

N, F, THRESHOLD = 4096, 60, 2
NIL = N
N_CHAR = 256 - THRESHOLD + F
T = 2 * N_CHAR - 1
R = T - 1
MAX_FREQ = 0x8000

P_LEN = [3] * 1 + [4] * 3 + [5] * 8 + [6] * 12 + [7] * 24 + [8] * 16
P_CODE = []
_code = 0
for _l in P_LEN:
    P_CODE.append(_code)
    _code += 1 << (8 - _l)
assert _code == 256


class Packer:
    def __init__(self, data):
        self.data = data
        self.at = 0
        self.out = bytearray()
        self.putbuf = 0
        self.putlen = 0
        self.text = bytearray(N + F - 1)
        self.lson = [0] * (N + 1)
        self.rson = [0] * (N + 257)
        self.dad = [0] * (N + 1)
        self.freq = [0] * (T + 1)
        self.prnt = [0] * (T + N_CHAR)
        self.son = [0] * T
        self.match_position = 0
        self.match_length = 0

    def read(self):
        if self.at >= len(self.data):
            return None
        b = self.data[self.at]
        self.at += 1
        return b

    # bit output
    def putcode(self, l, c):
        self.putbuf = (self.putbuf | (c >> self.putlen)) & 0xFFFF
        self.putlen += l
        if self.putlen >= 8:
            self.out.append(self.putbuf >> 8)
            self.putlen -= 8
            if self.putlen >= 8:
                self.out.append(self.putbuf & 0xFF)
                self.putlen -= 8
                self.putbuf = (c << (l - self.putlen)) & 0xFFFF
            else:
                self.putbuf = (self.putbuf << 8) & 0xFFFF

    def encode_end(self):
        if self.putlen:
            self.out.append(self.putbuf >> 8)

    # Huffman tree
    def start_huff(self):
        for i in range(N_CHAR):
            self.freq[i] = 1
            self.son[i] = i + T
            self.prnt[i + T] = i
        i = 0
        for j in range(N_CHAR, R + 1):
            self.freq[j] = self.freq[i] + self.freq[i + 1]
            self.son[j] = i
            self.prnt[i] = self.prnt[i + 1] = j
            i += 2
        self.freq[T] = 0xFFFF
        self.prnt[R] = 0

    def reconst(self):
        freq, son, prnt = self.freq, self.son, self.prnt
        j = 0
        for i in range(T):
            if son[i] >= T:
                freq[j] = (freq[i] + 1) // 2
                son[j] = son[i]
                j += 1
        i = 0
        for j in range(N_CHAR, T):
            f = freq[i] + freq[i + 1]
            freq[j] = f
            k = j - 1
            while f < freq[k]:
                k -= 1
            k += 1
            freq[k + 1:j + 1] = freq[k:j]
            freq[k] = f
            son[k + 1:j + 1] = son[k:j]
            son[k] = i
            i += 2
        for i in range(T):
            k = son[i]
            prnt[k] = i
            if k < T:
                prnt[k + 1] = i

    def update(self, c):
        freq, son, prnt = self.freq, self.son, self.prnt
        if freq[R] == MAX_FREQ:
            self.reconst()
        c = prnt[c + T]
        while True:
            freq[c] += 1
            k = freq[c]
            if k > freq[c + 1]:
                l = c + 1
                while k > freq[l + 1]:
                    l += 1
                freq[c] = freq[l]
                freq[l] = k
                i = son[c]
                prnt[i] = l
                if i < T:
                    prnt[i + 1] = l
                j = son[l]
                son[l] = i
                prnt[j] = c
                if j < T:
                    prnt[j + 1] = c
                son[c] = j
                c = l
            c = prnt[c]
            if c == 0:
                break

    def encode_char(self, c):
        bits = []
        k = self.prnt[c + T]
        while k != R:
            bits.append(k & 1)
            k = self.prnt[k]
        bits.reverse()  # the bit nearest the root first
        code = 0
        for b in bits:
            code = (code << 1) | b
        assert len(bits) <= 16
        self.putcode(len(bits), (code << (16 - len(bits))) & 0xFFFF)
        self.update(c)

    def encode_position(self, p):
        i = p >> 6
        self.putcode(P_LEN[i], P_CODE[i] << 8)
        self.putcode(6, (p & 0x3F) << 10)

    # search trees
    def init_tree(self):
        for i in range(N + 1, N + 257):
            self.rson[i] = NIL
        for i in range(N):
            self.dad[i] = NIL

    def insert_node(self, r):
        text, lson, rson, dad = self.text, self.lson, self.rson, self.dad
        lson[r] = rson[r] = NIL
        self.match_length = 0
        right = True
        p = N + 1 + text[r]
        while self.match_length < F:
            child = rson[p] if right else lson[p]
            if child == NIL:
                if right:
                    rson[p] = r
                else:
                    lson[p] = r
                dad[r] = p
                return
            p = child
            i = 1
            while i < F and text[r + i] == text[p + i]:
                i += 1
            if i < F:
                right = not (text[r + i] < text[p + i])
            if i > THRESHOLD:
                cand = ((r - p) & (N - 1)) - 1
                if i > self.match_length:
                    self.match_position = cand
                    self.match_length = i
                elif i == self.match_length and cand < self.match_position:
                    self.match_position = cand
        dad[r] = dad[p]
        lson[r] = lson[p]
        rson[r] = rson[p]
        dad[lson[p]] = r
        dad[rson[p]] = r
        if rson[dad[p]] == p:
            rson[dad[p]] = r
        else:
            lson[dad[p]] = r
        dad[p] = NIL

    def delete_node(self, p):
        lson, rson, dad = self.lson, self.rson, self.dad
        if dad[p] == NIL:
            return
        if rson[p] == NIL:
            q = lson[p]
        elif lson[p] == NIL:
            q = rson[p]
        else:
            q = lson[p]
            if rson[q] != NIL:
                while rson[q] != NIL:
                    q = rson[q]
                rson[dad[q]] = lson[q]
                dad[lson[q]] = dad[q]
                lson[q] = lson[p]
                dad[lson[p]] = q
            rson[q] = rson[p]
            dad[rson[p]] = q
        dad[q] = dad[p]
        if rson[dad[p]] == p:
            rson[dad[p]] = q
        else:
            lson[dad[p]] = q
        dad[p] = NIL

    def pack(self):
        self.start_huff()
        self.init_tree()
        text = self.text
        s, r = 0, N - F
        for i in range(N - F):
            text[i] = 0x20
        length = 0
        while length < F:
            c = self.read()
            if c is None:
                break
            text[r + length] = c
            length += 1
        if length:
            for i in range(1, F + 1):
                self.insert_node(r - i)
            self.insert_node(r)
            while length > 0:
                if self.match_length > length:
                    self.match_length = length
                if self.match_length <= THRESHOLD:
                    self.match_length = 1
                    self.encode_char(text[r])
                else:
                    self.encode_char(255 - THRESHOLD + self.match_length)
                    self.encode_position(self.match_position)
                last = self.match_length
                i = 0
                while i < last:
                    c = self.read()
                    if c is None:
                        break
                    self.delete_node(s)
                    text[s] = c
                    if s < F - 1:
                        text[s + N] = c
                    s = (s + 1) & (N - 1)
                    r = (r + 1) & (N - 1)
                    self.insert_node(r)
                    i += 1
                while i < last:
                    self.delete_node(s)
                    s = (s + 1) & (N - 1)
                    r = (r + 1) & (N - 1)
                    length -= 1
                    if length:
                        self.insert_node(r)
                    i += 1
        self.encode_end()
        return bytes(self.out)


def pack(data):
    return Packer(bytes(data)).pack()


GOLDEN = [
    ("Empty", b""),
    ("OneLetter", b"A"),
    ("Hello", b"Hello, world!"),
    ("Spaces", b"     leading spaces"),
    ("Run100", b"x" * 100),
    ("NearerMatch", b"abcXabcYabcZabc"),
    ("IniLine", b"[Buttons]\r\nTopHeight=4\r\nBottomHeight=4\r\n"),
]


def c_string(data):
    out = ""
    for b in data:
        if b == 13:
            out += "\\r"
        elif b == 10:
            out += "\\n"
        else:
            out += chr(b)
    return out


def lcg_bytes(n, seed, alphabet):
    x, out = seed, bytearray()
    for _ in range(n):
        x = (x * 1103515245 + 12345) & 0x7FFFFFFF
        out.append((x >> 16) % alphabet)
    return bytes(out)


def fnv1a(data):
    h = 0x811C9DC5
    for b in data:
        h = ((h ^ b) * 0x01000193) & 0xFFFFFFFF
    return h


def main():
    if len(sys.argv) > 1 and sys.argv[1] == "long":
        for n, seed, alphabet in [(50000, 1, 200), (120000, 7, 16)]:
            code = pack(lcg_bytes(n, seed, alphabet))
            print("Long{%d, %d, %d, %d, 0x%08Xu}" % (n, seed, alphabet, len(code), fnv1a(code)))
        return
    if len(sys.argv) > 2 and sys.argv[1] == "pack":
        print(pack(open(sys.argv[2], "rb").read()).hex())
        return
    for name, data in GOLDEN:
        code = pack(data)
        body = ", ".join("0x%02X" % b for b in code)
        print('    {"%s", "%s", {%s}},' % (name, c_string(data), body))


if __name__ == "__main__":
    main()
