// Reads a PGN game record with chess.js, an independent reader, and replays every game:
//   node check_pgn.js FILE
// Every move must be legal and written exactly as chess.js writes it (check and mate signs
// included), and the Result tag must fit the final position. Prints one line per game:
//   RESULT STATE FEN
// with STATE one of checkmate, stalemate, threefold, insufficient, fifty or open, and FEN the
// final position's placement, side to move and castling rights. Text before the first game
// is passed over, and a game cut off before its result is printed as "damaged". Exit status 1
// at the first fault.
'use strict';

const fs = require('fs');
const { Chess } = require('chess.js');

function fail(game, message) {
  console.error(`game ${game}: ${message}`);
  process.exit(1);
}

function tagsAndMoves(text) {
  const tags = {};
  const lines = text.split('\n');
  let i = 0;
  for (; i < lines.length && lines[i].startsWith('['); ++i) {
    const m = /^\[(\w+) "((?:[^"\\]|\\.)*)"\]$/.exec(lines[i]);
    if (!m) return null;
    tags[m[1]] = m[2].replace(/\\(.)/g, '$1');
  }
  const tokens = lines.slice(i).join(' ').replace(/\{[^}]*\}/g, ' ').split(/\s+/).filter((t) => t);
  return { tags, tokens };
}

function stateOf(chess) {
  if (chess.isCheckmate()) return 'checkmate';
  if (chess.isStalemate()) return 'stalemate';
  if (chess.isThreefoldRepetition()) return 'threefold';
  if (chess.isInsufficientMaterial()) return 'insufficient';
  if (chess.isDraw()) return 'fifty';
  return 'open';
}

const lines = fs.readFileSync(process.argv[2], 'utf8').split('\n');
const starts = [];
lines.forEach((line, i) => {
  if (line.startsWith('[Event ')) starts.push(i);
});
starts.forEach((start, n) => {
  const game = n + 1;
  const end = n + 1 < starts.length ? starts[n + 1] : lines.length;
  const parsed = tagsAndMoves(lines.slice(start, end).join('\n').trim());
  if (!parsed) fail(game, 'a tag line that is not NAME "VALUE"');
  const { tags, tokens } = parsed;
  if (!['1-0', '0-1', '1/2-1/2', '*'].includes(tokens[tokens.length - 1])) {
    console.log('damaged');  // cut off before its result
    return;
  }
  for (const name of ['Event', 'Site', 'Date', 'Round', 'White', 'Black', 'Result']) {
    if (!(name in tags)) fail(game, `no ${name} tag`);
  }
  if (!/^\d{4}\.\d\d\.\d\d$/.test(tags.Date)) fail(game, `date ${tags.Date}`);
  const chess = tags.SetUp === '1' ? new Chess(tags.FEN) : new Chess();
  const result = tokens.pop();
  if (result !== tags.Result) fail(game, `the move text ends in ${result}, the tag says ${tags.Result}`);
  let expectNumber = true;
  for (const token of tokens) {
    if (/^\d+\.(\.\.)?$/.test(token)) {
      const number = Number(token.replace(/\./g, ''));
      if (number !== chess.moveNumber()) fail(game, `move number ${token} for move ${chess.moveNumber()}`);
      expectNumber = false;
      continue;
    }
    if (expectNumber && chess.turn() === 'w') fail(game, `no move number before ${token}`);
    let move = null;
    try {
      move = chess.move(token, { strict: true });
    } catch (e) {
      fail(game, `${token} is not a legal move in ${chess.fen()}`);
    }
    if (move.san !== token) fail(game, `${token} is written ${move.san} by chess.js`);
    expectNumber = chess.turn() === 'w';
  }
  const state = stateOf(chess);
  const fits = {
    '1-0': state === 'checkmate' && chess.turn() === 'b',
    '0-1': state === 'checkmate' && chess.turn() === 'w',
    '1/2-1/2': ['stalemate', 'threefold', 'insufficient', 'fifty'].includes(state),
    '*': state === 'open',
  }[result];
  if (!fits) fail(game, `result ${result} after a position that is ${state}`);
  console.log(`${result} ${state} ${chess.fen().split(' ').slice(0, 3).join(' ')}`);
});
