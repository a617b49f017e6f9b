'use strict';
// What the client costs the phone on the demo's road: the CPU share of one
// core and the peak resident memory of the real korvane process, read from
// /proc (CPU time of the process, not wall time, so a loaded machine skews
// it little), over
//   - the campaign fight road: a start on stored credentials into the menu,
//     a completed campaign node fought again under auto control, its
//     results and rewards, back to the menu;
//   - a minute idle in the menu after that, from 5 s after it is up.
//
//   node scripts/profile-road.js CLIENT SERVER_URL CONTROL_PORT DATA_DIR CLIENT_LOG [IDLE_SECONDS]

const fs = require('fs');
const road = require('./demo-road.js');

const idleSeconds = Number(process.argv[7] || 60);
const ticksPerSecond = 100; // USER_HZ on Linux

function cpuSeconds(pid) {
  // utime and stime are the 14th and 15th fields, after the parenthesised name.
  const stat = fs.readFileSync(`/proc/${pid}/stat`, 'utf8');
  const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
  return (Number(fields[11]) + Number(fields[12])) / ticksPerSecond;
}

function peakMegabytes(pid) {
  const status = fs.readFileSync(`/proc/${pid}/status`, 'utf8');
  const match = /VmHWM:\s+(\d+) kB/.exec(status);
  return match ? Number(match[1]) / 1024 : NaN;
}

const sleep = (seconds) => new Promise((resolve) => setTimeout(resolve, seconds * 1000));

class Window {
  constructor(pid) {
    this.pid = pid;
    this.cpu = cpuSeconds(pid);
    this.wall = process.hrtime.bigint();
  }
  end() {
    const cpu = cpuSeconds(this.pid) - this.cpu;
    const wall = Number(process.hrtime.bigint() - this.wall) / 1e9;
    return { cpu, wall, share: (100 * cpu) / wall };
  }
}

const line = (name, w) =>
  `${name.padEnd(22)} ${w.wall.toFixed(1).padStart(6)} s  CPU ${w.cpu.toFixed(2).padStart(6)} s  ${w.share.toFixed(2).padStart(6)} % of one core`;

async function main() {
  const [clientPath, url, controlPort, dataDir] = process.argv.slice(2);
  const args = ['--server', url, '--version-url', url, '--log-url', url, '--data-dir', dataDir, '--control'];
  let client = new road.Client(args);
  try {
    const user = await road.firstStart(client);
    await client.quit();
    await road.serverControl('set_account', {
      id: user,
      tutorial_done: true,
      last_completed_tutorial_block: 6,
      is_customized: true,
      completed_nodes: 3,
    });
    road.stage('the campaign fight road: a start on stored credentials, a fight under auto control');
    client = new road.Client(args);
    const fight = new Window(client.child.pid);
    await road.menu(client);
    await road.campaignFight(client);
    const fightRoad = fight.end();
    road.stage(`idle in the menu: ${idleSeconds} s from 5 s after it is up`);
    await sleep(5);
    const idle = new Window(client.child.pid);
    await sleep(idleSeconds);
    const idling = idle.end();
    const peak = peakMegabytes(client.child.pid);
    await client.quit();
    console.log('== profile');
    console.log(line('campaign fight road', fightRoad));
    console.log(line('idle menu', idling));
    console.log(`${'peak resident memory'.padEnd(22)} ${peak.toFixed(1)} MB`);
  } finally {
    client.stop();
  }
}

main().then(
  () => {},
  (error) => {
    console.error(`profile: failed at ${error instanceof road.StepFailed ? error.message : error.stack}`);
    process.exitCode = 1;
  },
);
