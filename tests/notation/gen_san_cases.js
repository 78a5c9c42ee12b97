// Writes move-text cases for the notation tests with chess.js as the independent writer of
// standard algebraic notation: random games from a few start positions, and for a sample of
// the positions reached every legal move as chess.js writes it (SAN) and as coordinates.
//
//   node gen_san_cases.js OUTPUT [SEED]
//
// Output lines: "fen FEN", then one "SAN COORDINATES" line per legal move of that position.
// The run fails unless the cases hold enough of the rarer kinds (disambiguation by file, by
// rank and by square, under-promotions with capture, both castlings, en passant).
'use strict';

const fs = require('fs');
const { Chess } = require('chess.js');

const output = process.argv[2];
const seed = Number(process.argv[3] || 20240611);
if (!output) {
  console.error('usage: node gen_san_cases.js OUTPUT [SEED]');
  process.exit(2);
}

// mulberry32: a small seeded generator, so the same seed always writes the same file.
let state = seed >>> 0;
function random() {
  state = (state + 0x6d2b79f5) >>> 0;
  let t = state;
  t = Math.imul(t ^ (t >>> 15), t | 1);
  t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
  return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
}
const pick = (list) => list[Math.floor(random() * list.length)];

const starts = [
  'rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1',
  'r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1',
  '8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1',
  'r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1',
  'rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8',
  'r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10',
  // Four queens around d4: moves there need the whole origin square.
  'k7/8/8/2Q1Q3/8/2Q1Q3/8/4K3 w - - 0 1',
  '4k3/8/8/2q1q3/8/2q1q3/8/7K b - - 0 1',
  // Knights and rooks that share a target: disambiguation by file and by rank.
  'r3k2r/8/8/R7/8/1N3N2/8/R3K2R w KQkq - 0 1',
  'r3k2r/8/1n3n2/8/r7/8/8/R3K2R b KQkq - 0 1',
  // Promotions with and without capture, for both sides.
  '1r1nk3/2P5/8/8/8/8/8/4K3 w - - 0 1',
  '4k3/8/8/8/8/8/2p5/1R1NK3 b - - 0 1',
  '3rkr2/4P3/8/8/8/8/8/4K3 w - - 0 1',
  // En passant for both sides.
  '4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1',
  '4k3/8/8/8/3Pp3/8/8/4K3 b - d3 0 1',
  'rnbqkbnr/pp1ppppp/8/2pP4/8/8/PPP1PPPP/RNBQKBNR w KQkq c6 0 3',
];

const counts = { file: 0, rank: 0, square: 0, underPromotionCapture: 0, castleShort: 0, castleLong: 0, enPassant: 0 };
function count(move) {
  const san = move.san;
  if (/^[NBRQK][a-h][1-8]x?[a-h][1-8]/.test(san)) counts.square++;
  else if (/^[NBRQK][a-h]x?[a-h][1-8]/.test(san)) counts.file++;
  else if (/^[NBRQK][1-8]x?[a-h][1-8]/.test(san)) counts.rank++;
  if (/x[a-h][18]=[NBR]/.test(san)) counts.underPromotionCapture++;
  if (/^O-O(?!-O)/.test(san)) counts.castleShort++;
  if (/^O-O-O/.test(san)) counts.castleLong++;
  if (move.flags.includes('e')) counts.enPassant++;
}

const lines = [`# chess.js ${require('chess.js/package.json').version}, seed ${seed}; written by gen_san_cases.js`];
let positions = 0;
function record(chess) {
  lines.push(`fen ${chess.fen()}`);
  for (const move of chess.moves({ verbose: true })) {
    count(move);
    lines.push(`${move.san} ${move.lan}`);
  }
  positions++;
}

// Promotions and captures are played more often than chance would, so that games reach
// positions with several queens and bare lines.
function chooseMove(moves) {
  const promotions = moves.filter((m) => m.promotion);
  if (promotions.length > 0 && random() < 0.7) return pick(promotions);
  const captures = moves.filter((m) => m.captured);
  if (captures.length > 0 && random() < 0.3) return pick(captures);
  return pick(moves);
}

const gamesPerStart = 8;
for (const start of starts) {
  for (let game = 0; game < gamesPerStart; game++) {
    const chess = new Chess(start);
    if (game === 0) record(chess);
    for (let ply = 0; ply < 120; ply++) {
      const moves = chess.moves({ verbose: true });
      if (moves.length === 0) break;
      const enPassant = moves.some((m) => m.flags.includes('e'));
      const castling = moves.some((m) => m.flags.includes('k') || m.flags.includes('q'));
      if (random() < (enPassant ? 0.8 : castling ? 0.15 : 0.015)) record(chess);
      chess.move(chooseMove(moves));
    }
  }
}

fs.writeFileSync(output, lines.join('\n') + '\n');
console.log(`${positions} positions, ${lines.length - 1 - positions} moves:`, JSON.stringify(counts));
const minimum = { file: 50, rank: 20, square: 5, underPromotionCapture: 20, castleShort: 20, castleLong: 20, enPassant: 20 };
for (const [kind, least] of Object.entries(minimum)) {
  if (counts[kind] < least) {
    console.error(`too few ${kind} cases: ${counts[kind]} < ${least}`);
    process.exit(1);
  }
}
