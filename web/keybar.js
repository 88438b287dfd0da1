// The key bar: buttons that send the editors' keys, for touch screens and
// keyboards without F-keys or Insert. A button sends what the keyboard
// sends, an SDL key code with its modifiers or a typed character, so the
// editors take them as keys.
'use strict';

(function () {
  const $ = (id) => document.getElementById(id);
  const SDLK = (scancode) => 0x40000000 | scancode;
  const F1 = SDLK(58);
  const UP = SDLK(82);
  const DOWN = SDLK(81);
  const LEFT = SDLK(80);
  const RIGHT = SDLK(79);
  const INSERT = SDLK(73);
  const SHIFT = 0x0001;
  const CTRL = 0x0040;

  const text = (label, title) => ({ label, char: label, title });
  const key = (label, sym, mod, title) => ({ label, sym, mod: mod || 0, title });
  const fkey = (n, title) => ({ label: 'F' + n, sym: F1 + n - 1, fkey: true, title });
  const GROUPS = [
    [text('S', 'save'), text('L', 'load'), text('F', 'fill'), text('C', 'clear'),
      text('M', 'mirror'), text('R', 'rotate'), text('E', 'seam marks'), text('B', 'blend'),
      text('P', 'cycling'), text('*'), text('+', 'next palette'), text('-', 'previous palette'),
      text('='), key('Undo', 'z'.charCodeAt(0), CTRL, 'Ctrl+Z'),
      key('Redo', 'y'.charCodeAt(0), CTRL, 'Ctrl+Y'),
      key('Copy', INSERT, CTRL, 'Ctrl+Ins'), key('Paste', INSERT, SHIFT, 'Shift+Ins')],
    [fkey(1, 'red down'), fkey(2, 'red up'), fkey(3, 'green down'), fkey(4, 'green up'),
      fkey(5, 'blue down'), fkey(6, 'blue up'), { label: 'x8', toggle: true,
        title: 'the F-keys step by 8 (Shift)' }],
    [key('\u2190', LEFT), key('\u2191', UP), key('\u2193', DOWN), key('\u2192', RIGHT),
      key('Enter', 13), key('Esc', 27), key('\u232b', 8, 0, 'Backspace'), text('Y'), text('N'),
      ...'0123456789'.split('').map((d) => text(d)), { label: 'abc', typing: true,
        title: 'type letters for a prompt' }],
  ];

  let byEight = false;
  function send(k) {
    if (!window.moxPage || window.moxPage.state !== 'running' || !window.Module) return;
    if (k.char !== undefined) {
      for (const c of k.char) Module._mox_web_text(c.charCodeAt(0));
    } else {
      Module._mox_web_key(k.sym, k.fkey && byEight ? SHIFT : k.mod);
    }
    window.moxPage.input();
  }
  function press(k, b) {
    if (k.toggle) {
      byEight = !byEight;
      b.setAttribute('aria-pressed', String(byEight));
      return;
    }
    if (k.typing) {
      const typed = window.prompt('Text for the prompt:', '');
      if (typed) send({ char: typed });
      return;
    }
    send(k);
  }

  const bar = $('keybar');
  for (const group of GROUPS) {
    const row = document.createElement('div');
    for (const k of group) {
      const b = document.createElement('button');
      b.type = 'button';
      b.textContent = k.label;
      b.dataset.key = k.label;
      if (k.title) b.title = k.title;
      // The canvas keeps the keyboard's focus.
      b.addEventListener('pointerdown', (event) => event.preventDefault());
      b.addEventListener('click', () => press(k, b));
      row.appendChild(b);
    }
    bar.appendChild(row);
  }
  const touch = window.matchMedia && window.matchMedia('(pointer: coarse)').matches;
  bar.hidden = !touch;
  window.moxPage.fit();
  $('keys-toggle').addEventListener('click', () => {
    bar.hidden = !bar.hidden;
    window.moxPage.fit();
  });
})();
