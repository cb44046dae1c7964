<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="zh_CN">
<context>
    <name>Basepad</name>
    <message>
        <source>序列比对</source>
        <translation>Sequence Alignment</translation>
    </message>
    <message>
        <source>蛋白质</source>
        <translation>Proteins</translation>
    </message>
    <message>
        <source>添加</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>添加所有</source>
        <translation>Add All</translation>
    </message>
    <message>
        <source>移除</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>移除所有</source>
        <translation>Remove All</translation>
    </message>
    <message>
        <source>执行</source>
        <translation>Run</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>导出图形</source>
        <translation>Export Figure</translation>
    </message>
    <message>
        <source>每块列数:</source>
        <translation>Columns per block:</translation>
    </message>
    <message>
        <source>文件</source>
        <translation>File</translation>
    </message>
    <message>
        <source>输入序列</source>
        <translation>Import Sequences</translation>
    </message>
    <message>
        <source>打开队列文件...</source>
        <translation>Open Aligned File...</translation>
    </message>
    <message>
        <source>保存为...</source>
        <translation>Save As...</translation>
    </message>
    <message>
        <source>按格式保存...</source>
        <translation>Save in Format...</translation>
    </message>
    <message>
        <source>导出图形...</source>
        <translation>Export Figure...</translation>
    </message>
    <message>
        <source>导出树...</source>
        <translation>Export Tree...</translation>
    </message>
    <message>
        <source>打印设置...</source>
        <translation>Print Setup...</translation>
    </message>
    <message>
        <source>打印...</source>
        <translation>Print...</translation>
    </message>
    <message>
        <source>编辑</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>插入一序列</source>
        <translation>Insert a Sequence</translation>
    </message>
    <message>
        <source>删除一序列</source>
        <translation>Delete a Sequence</translation>
    </message>
    <message>
        <source>改变模式...</source>
        <translation>Change Mode...</translation>
    </message>
    <message>
        <source>插入一空格</source>
        <translation>Insert a Gap</translation>
    </message>
    <message>
        <source>删除选中的空格</source>
        <translation>Delete Selected Gaps</translation>
    </message>
    <message>
        <source>队列</source>
        <translation>Alignment</translation>
    </message>
    <message>
        <source>执行排列...</source>
        <translation>Run Alignment...</translation>
    </message>
    <message>
        <source>撤销排列</source>
        <translation>Undo Alignment</translation>
    </message>
    <message>
        <source>按树排序</source>
        <translation>Sort by Tree</translation>
    </message>
    <message>
        <source>导入序列</source>
        <translation>Import Sequences</translation>
    </message>
    <message>
        <source>打开队列</source>
        <translation>Open Alignment</translation>
    </message>
    <message>
        <source>打印</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>插入 (添加) 序列</source>
        <translation>Insert (Add) Sequence</translation>
    </message>
    <message>
        <source>删除序列</source>
        <translation>Delete Sequence</translation>
    </message>
    <message>
        <source>改变格式</source>
        <translation>Change Format</translation>
    </message>
    <message>
        <source>快速模式 (k-tuple)</source>
        <translation>Fast Mode (k-tuple)</translation>
    </message>
    <message>
        <source>k-tuple 距离代替两两比对, 用于大量序列</source>
        <translation>k-tuple distances instead of pairwise alignments, for many sequences</translation>
    </message>
    <message>
        <source>精确模式</source>
        <translation>Accurate Mode</translation>
    </message>
    <message>
        <source>一致性打分与迭代优化, 较慢但更准确</source>
        <translation>Consistency scoring and refinement, slower but more accurate</translation>
    </message>
    <message>
        <source>去除空格</source>
        <translation>Strip Gaps</translation>
    </message>
    <message>
        <source>导引树 (行未按树排序)</source>
        <translation>Guide tree (rows not in tree order)</translation>
    </message>
    <message>
        <source>关于</source>
        <translation>About</translation>
    </message>
    <message>
        <source>新建</source>
        <translation>New</translation>
    </message>
    <message>
        <source>新的 DNA 序列</source>
        <translation>New DNA Sequence</translation>
    </message>
    <message>
        <source>新的蛋白质序列</source>
        <translation>New Protein Sequence</translation>
    </message>
    <message>
        <source>打开</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>打开 DNA 文件</source>
        <translation>Open DNA File</translation>
    </message>
    <message>
        <source>打开蛋白质文件</source>
        <translation>Open Protein File</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>窗口</source>
        <translation>Window</translation>
    </message>
    <message>
        <source>平铺</source>
        <translation>Tile</translation>
    </message>
    <message>
        <source>层叠</source>
        <translation>Cascade</translation>
    </message>
    <message>
        <source>排列图标</source>
        <translation>Arrange Icons</translation>
    </message>
    <message>
        <source>帮助</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>关于...</source>
        <translation>About...</translation>
    </message>
    <message>
        <source>撤销</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>重做</source>
        <translation>Redo</translation>
    </message>
    <message>
        <source>已打印到 %1</source>
        <translation>Printed to %1</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>错误</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>打开...</source>
        <translation>Open...</translation>
    </message>
    <message>
        <source>打开蛋白质文件...</source>
        <translation>Open Protein File...</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>其他记录...</source>
        <translation>Other Records...</translation>
    </message>
    <message>
        <source>导入</source>
        <translation>Import</translation>
    </message>
    <message>
        <source>Genebank Report 文件</source>
        <translation>Genebank Report File</translation>
    </message>
    <message>
        <source>Fasta Format 文件</source>
        <translation>Fasta Format File</translation>
    </message>
    <message>
        <source>DNAStar 文件</source>
        <translation>DNAStar File</translation>
    </message>
    <message>
        <source>导出</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>GenBank 文件...</source>
        <translation>GenBank File...</translation>
    </message>
    <message>
        <source>FASTA 文件...</source>
        <translation>FASTA File...</translation>
    </message>
    <message>
        <source>移除载体序列</source>
        <translation>Remove Vector Sequence</translation>
    </message>
    <message>
        <source>剪切</source>
        <translation>Cut</translation>
    </message>
    <message>
        <source>复制</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>粘贴</source>
        <translation>Paste</translation>
    </message>
    <message>
        <source>清除</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>选择 从 ... 到 ...</source>
        <translation>Select From ... To ...</translation>
    </message>
    <message>
        <source>全选</source>
        <translation>Select All</translation>
    </message>
    <message>
        <source>转为大写字母</source>
        <translation>To Upper Case</translation>
    </message>
    <message>
        <source>转为小写字母</source>
        <translation>To Lower Case</translation>
    </message>
    <message>
        <source>查找...</source>
        <translation>Find...</translation>
    </message>
    <message>
        <source>查找 &amp;ORF...</source>
        <translation>Find &amp;ORF...</translation>
    </message>
    <message>
        <source>ORF 查找器 (六个框架)...</source>
        <translation>ORF Finder (Six Frames)...</translation>
    </message>
    <message>
        <source>图形图谱...</source>
        <translation>Graphical Map...</translation>
    </message>
    <message>
        <source>环状序列</source>
        <translation>Circular Sequence</translation>
    </message>
    <message>
        <source>转换</source>
        <translation>Convert</translation>
    </message>
    <message>
        <source>反序排列</source>
        <translation>Reverse</translation>
    </message>
    <message>
        <source>反相为互补碱基</source>
        <translation>Reverse Complement</translation>
    </message>
    <message>
        <source>翻译 一个框架</source>
        <translation>Translate One Frame</translation>
    </message>
    <message>
        <source>翻译 三个框架</source>
        <translation>Translate Three Frames</translation>
    </message>
    <message>
        <source>翻译 六个框架...</source>
        <translation>Translate Six Frames...</translation>
    </message>
    <message>
        <source>限制性酶切图谱</source>
        <translation>Restriction Map</translation>
    </message>
    <message>
        <source>PCR 引物设计</source>
        <translation>PCR Primer Design</translation>
    </message>
    <message>
        <source>启动引物选择</source>
        <translation>Start Primer Selection</translation>
    </message>
    <message>
        <source>编辑引物参数</source>
        <translation>Edit Primer Parameters</translation>
    </message>
    <message>
        <source>标准参数</source>
        <translation>Standard Parameters</translation>
    </message>
    <message>
        <source>较高要求</source>
        <translation>Higher Stringency</translation>
    </message>
    <message>
        <source>较低要求</source>
        <translation>Lower Stringency</translation>
    </message>
    <message>
        <source>评估一引物</source>
        <translation>Evaluate a Primer</translation>
    </message>
    <message>
        <source>环状 (circular)</source>
        <translation>circular</translation>
    </message>
    <message>
        <source>线性 (linear)</source>
        <translation>linear</translation>
    </message>
    <message>
        <source>类型</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>位置</source>
        <translation>Location</translation>
    </message>
    <message>
        <source>标签</source>
        <translation>Label</translation>
    </message>
    <message>
        <source>查找 DNA 序列</source>
        <translation>Find DNA Sequence</translation>
    </message>
    <message>
        <source>查找蛋白质序列</source>
        <translation>Find Protein Sequence</translation>
    </message>
    <message>
        <source>请输入要查找的序列:</source>
        <translation>Enter the sequence to find:</translation>
    </message>
    <message>
        <source>请输入你需要查找的序列:</source>
        <translation>Enter the sequence you need to find:</translation>
    </message>
    <message>
        <source>查找</source>
        <translation>Find</translation>
    </message>
    <message>
        <source>继续查找</source>
        <translation>Find Next</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>其他记录</source>
        <translation>Other Records</translation>
    </message>
    <message>
        <source>区域选择</source>
        <translation>Select Region</translation>
    </message>
    <message>
        <source>选择 从</source>
        <translation>Select from</translation>
    </message>
    <message>
        <source>到</source>
        <translation>to</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>delete</translation>
    </message>
    <message>
        <source>输入</source>
        <translation>typing</translation>
    </message>
    <message>
        <source>替换文本</source>
        <translation>replace text</translation>
    </message>
    <message>
        <source>替换选择</source>
        <translation>replace selection</translation>
    </message>
    <message>
        <source>长度</source>
        <translation>Length</translation>
    </message>
    <message>
        <source>正在查找引物...</source>
        <translation>Searching for primers...</translation>
    </message>
    <message>
        <source>评估引物</source>
        <translation>Evaluate Primer</translation>
    </message>
    <message>
        <source>Tm 探针</source>
        <translation>Tm probe</translation>
    </message>
    <message>
        <source>末端稳定性</source>
        <translation>End stability</translation>
    </message>
    <message>
        <source>二聚体构形</source>
        <translation>Dimer</translation>
    </message>
    <message>
        <source>发夹结构构形</source>
        <translation>Hairpin</translation>
    </message>
    <message>
        <source>GC 含量</source>
        <translation>GC content</translation>
    </message>
    <message>
        <source>引物长度</source>
        <translation>Primer length</translation>
    </message>
    <message>
        <source>粘贴引物</source>
        <translation>Paste Primer</translation>
    </message>
    <message>
        <source>引物评估</source>
        <translation>Evaluate</translation>
    </message>
    <message>
        <source>关闭窗口</source>
        <translation>Close Window</translation>
    </message>
    <message>
        <source>引物序列</source>
        <translation>Primer sequence</translation>
    </message>
    <message>
        <source>从</source>
        <translation>From</translation>
    </message>
    <message>
        <source>PCR引物列表</source>
        <translation>PCR Primer List</translation>
    </message>
    <message>
        <source>引物碱基对</source>
        <translation>Primer Pairs</translation>
    </message>
    <message>
        <source>检查所有可能的碱基对...</source>
        <translation>Check All Possible Pairs...</translation>
    </message>
    <message>
        <source>选择最佳碱基对...</source>
        <translation>Choose Best Pairs...</translation>
    </message>
    <message>
        <source>正向引物列表</source>
        <translation>Forward Primers</translation>
    </message>
    <message>
        <source>反向引物列表</source>
        <translation>Reverse Primers</translation>
    </message>
    <message>
        <source>选择最佳碱基对</source>
        <translation>Choose Best Pairs</translation>
    </message>
    <message>
        <source>检查所所有的碱基对</source>
        <translation>Check All Pairs</translation>
    </message>
    <message>
        <source>引物碱基对列表</source>
        <translation>Primer Pair List</translation>
    </message>
    <message>
        <source>PCR 参数设置</source>
        <translation>PCR Parameters</translation>
    </message>
    <message>
        <source>根据所选区域</source>
        <translation>From the selected region</translation>
    </message>
    <message>
        <source>从整个序列</source>
        <translation>From the whole sequence</translation>
    </message>
    <message>
        <source>高</source>
        <translation>High</translation>
    </message>
    <message>
        <source>中</source>
        <translation>Medium</translation>
    </message>
    <message>
        <source>PCR 缓冲液 </source>
        <translation>PCR buffer </translation>
    </message>
    <message>
        <source>引物终浓度</source>
        <translation>Final primer concentration</translation>
    </message>
    <message>
        <source>要设计引物的要求</source>
        <translation>Primer requirements</translation>
    </message>
    <message>
        <source>大约</source>
        <translation>about</translation>
    </message>
    <message>
        <source>产物长度</source>
        <translation>Product length</translation>
    </message>
    <message>
        <source>溶解温度</source>
        <translation>Melting temperature</translation>
    </message>
    <message>
        <source>复式二聚体 少于</source>
        <translation>Dimers fewer than</translation>
    </message>
    <message>
        <source>复式发夹结构  少于</source>
        <translation>Hairpins fewer than</translation>
    </message>
    <message>
        <source>引物 GC 含量</source>
        <translation>Primer GC content</translation>
    </message>
    <message>
        <source>GC 浓度</source>
        <translation>GC content</translation>
    </message>
    <message>
        <source>3' 端稳定性</source>
        <translation>3' end stability</translation>
    </message>
    <message>
        <source>3'端的特异性</source>
        <translation>3' end specificity</translation>
    </message>
    <message>
        <source>开始选择</source>
        <translation>Start Selection</translation>
    </message>
    <message>
        <source>标准条件</source>
        <translation>Standard Conditions</translation>
    </message>
    <message>
        <source>添加氨基酸序列</source>
        <translation>Add Amino Acid Sequence</translation>
    </message>
    <message>
        <source>添加已翻译的氨基酸序列</source>
        <translation>Add the translated amino acid sequence</translation>
    </message>
    <message>
        <source>翻译区起点</source>
        <translation>Translation start</translation>
    </message>
    <message>
        <source>翻译区终点</source>
        <translation>Translation end</translation>
    </message>
    <message>
        <source>环状序列 (circular)</source>
        <translation>Circular sequence</translation>
    </message>
    <message>
        <source>酶</source>
        <translation>Enzyme</translation>
    </message>
    <message>
        <source>位点</source>
        <translation>Site</translation>
    </message>
    <message>
        <source>链</source>
        <translation>Strand</translation>
    </message>
    <message>
        <source>切割位置</source>
        <translation>Cut position</translation>
    </message>
    <message>
        <source>酶切 (勾选的酶):</source>
        <translation>Digest (ticked enzymes):</translation>
    </message>
    <message>
        <source>片段长度 (bp):</source>
        <translation>Fragment lengths (bp):</translation>
    </message>
    <message>
        <source>单切酶 (%1): %2

不切酶 (%3): %4</source>
        <translation>Single cutters (%1): %2

Non-cutters (%3): %4</translation>
    </message>
    <message>
        <source>环状</source>
        <translation>Circular</translation>
    </message>
    <message>
        <source>线性</source>
        <translation>Linear</translation>
    </message>
    <message>
        <source>图形图谱</source>
        <translation>Graphical Map</translation>
    </message>
    <message>
        <source>导出...</source>
        <translation>Export...</translation>
    </message>
    <message>
        <source>视图</source>
        <translation>View</translation>
    </message>
    <message>
        <source>放大</source>
        <translation>Zoom In</translation>
    </message>
    <message>
        <source>缩小</source>
        <translation>Zoom Out</translation>
    </message>
    <message>
        <source>酶:</source>
        <translation>Enzymes:</translation>
    </message>
    <message>
        <source>单一酶切位点</source>
        <translation>Unique cutters</translation>
    </message>
    <message>
        <source>所有酶切位点</source>
        <translation>All cutters</translation>
    </message>
    <message>
        <source>特征</source>
        <translation>Features</translation>
    </message>
    <message>
        <source>ORF 最少密码子:</source>
        <translation>ORF minimum codons:</translation>
    </message>
    <message>
        <source>不显示</source>
        <translation>None</translation>
    </message>
    <message>
        <source>SVG 图像|*.svg|PDF 文档|*.pdf|PNG 图像|*.png</source>
        <translation>SVG image|*.svg|PDF document|*.pdf|PNG image|*.png</translation>
    </message>
    <message>
        <source>打开限制性酶切图谱窗口</source>
        <translation>Open the restriction map window</translation>
    </message>
    <message>
        <source>绘制图谱</source>
        <translation>Draw Map</translation>
    </message>
    <message>
        <source>整理酶清单...</source>
        <translation>Sort Enzyme List...</translation>
    </message>
    <message>
        <source>打乱酶清单...</source>
        <translation>Unsort Enzyme List...</translation>
    </message>
    <message>
        <source>图示所有酶切位点</source>
        <translation>Map All Sites</translation>
    </message>
    <message>
        <source>图示单一酶切位点</source>
        <translation>Map Unique Sites</translation>
    </message>
    <message>
        <source>图示选中的酶切位点</source>
        <translation>Map Selected Sites</translation>
    </message>
    <message>
        <source>添加翻译的序列</source>
        <translation>Add Translation</translation>
    </message>
    <message>
        <source>RE 名称</source>
        <translation>RE name</translation>
    </message>
    <message>
        <source>RE 位点</source>
        <translation>RE site</translation>
    </message>
    <message>
        <source>切割</source>
        <translation>Cuts</translation>
    </message>
    <message>
        <source>酶切图谱</source>
        <translation>Restriction Map</translation>
    </message>
    <message>
        <source>双链酶切位点</source>
        <translation>Both-Strand Sites</translation>
    </message>
    <message>
        <source>ORF 查找器 (六个框架)</source>
        <translation>ORF Finder (Six Frames)</translation>
    </message>
    <message>
        <source> 密码子</source>
        <translation> codons</translation>
    </message>
    <message>
        <source>正链 (+)</source>
        <translation>Plus strand (+)</translation>
    </message>
    <message>
        <source>负链 (-)</source>
        <translation>Minus strand (-)</translation>
    </message>
    <message>
        <source>最小长度</source>
        <translation>Minimum length</translation>
    </message>
    <message>
        <source>密码表</source>
        <translation>Genetic code</translation>
    </message>
    <message>
        <source>框架</source>
        <translation>Frame</translation>
    </message>
    <message>
        <source>长度 (密码子)</source>
        <translation>Length (codons)</translation>
    </message>
    <message>
        <source>%1 个 ORF</source>
        <translation>%1 ORFs</translation>
    </message>
    <message>
        <source>翻译 六个框架</source>
        <translation>Translate Six Frames</translation>
    </message>
    <message>
        <source>输入删除的载体序列
(Only 6-15 nt at the both insertion sites, all 5'-&gt;3' please)</source>
        <translation>Enter the vector sequence to remove
(Only 6-15 nt at the both insertion sites, all 5'-&gt;3' please)</translation>
    </message>
    <message>
        <source>左侧</source>
        <translation>Left</translation>
    </message>
    <message>
        <source>右侧</source>
        <translation>Right</translation>
    </message>
    <message>
        <source>保存为</source>
        <translation>Save As</translation>
    </message>
    <message>
        <source>DNA长度</source>
        <translation>DNA length</translation>
    </message>
    <message>
        <source>选择从</source>
        <translation>Selected from</translation>
    </message>
    <message>
        <source>蛋白质长度</source>
        <translation>Protein length</translation>
    </message>
    <message>
        <source>%1 个产物</source>
        <translation>%1 products</translation>
    </message>
    <message>
        <source>(未命名)</source>
        <translation>(untitled)</translation>
    </message>
    <message>
        <source>3' 端配对碱基数:</source>
        <translation>Bases annealed at the 3' end:</translation>
    </message>
    <message>
        <source>IIS 型酶:</source>
        <translation>Type IIS enzyme:</translation>
    </message>
    <message>
        <source>PCR...</source>
        <translation>PCR...</translation>
    </message>
    <message>
        <source>仅 ATG</source>
        <translation>ATG only</translation>
    </message>
    <message>
        <source>克隆</source>
        <translation>Cloning</translation>
    </message>
    <message>
        <source>反向引物:</source>
        <translation>Reverse primer:</translation>
    </message>
    <message>
        <source>在新窗口中打开</source>
        <translation>Open in a New Window</translation>
    </message>
    <message>
        <source>备注</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>密码表的全部起始密码子</source>
        <translation>All start codons of the table</translation>
    </message>
    <message>
        <source>序列文件 (*.gb *.gbk *.fa *.fasta *.embl *.txt);;所有文件 (*)</source>
        <translation>Sequence files (*.gb *.gbk *.fa *.fasta *.embl *.txt);;All files (*)</translation>
    </message>
    <message>
        <source>恢复文件</source>
        <translation>Restore File</translation>
    </message>
    <message>
        <source>拓扑</source>
        <translation>Topology</translation>
    </message>
    <message>
        <source>插入片段的酶:</source>
        <translation>Insert enzymes:</translation>
    </message>
    <message>
        <source>方向</source>
        <translation>Orientation</translation>
    </message>
    <message>
        <source>方法:</source>
        <translation>Method:</translation>
    </message>
    <message>
        <source>最短重叠:</source>
        <translation>Shortest overlap:</translation>
    </message>
    <message>
        <source>未知的酶: </source>
        <translation>Unknown enzyme: </translation>
    </message>
    <message>
        <source>校验和</source>
        <translation>Checksum</translation>
    </message>
    <message>
        <source>模板:</source>
        <translation>Template:</translation>
    </message>
    <message>
        <source>正向引物:</source>
        <translation>Forward primer:</translation>
    </message>
    <message>
        <source>添加文件...</source>
        <translation>Add File...</translation>
    </message>
    <message>
        <source>添加窗口</source>
        <translation>Add Window</translation>
    </message>
    <message>
        <source>片段 (按顺序):</source>
        <translation>Fragments (in order):</translation>
    </message>
    <message>
        <source>组装</source>
        <translation>Assembly</translation>
    </message>
    <message>
        <source>组装...</source>
        <translation>Assembly...</translation>
    </message>
    <message>
        <source>请添加模板</source>
        <translation>Add a template</translation>
    </message>
    <message>
        <source>请添加片段</source>
        <translation>Add the fragments</translation>
    </message>
    <message>
        <source>请添加载体和插入片段</source>
        <translation>Add a vector and an insert</translation>
    </message>
    <message>
        <source>请输入酶名</source>
        <translation>Enter the enzyme names</translation>
    </message>
    <message>
        <source>起始密码子</source>
        <translation>Start codons</translation>
    </message>
    <message>
        <source>载体, 插入片段:</source>
        <translation>Vector, insert:</translation>
    </message>
    <message>
        <source>载体的酶:</source>
        <translation>Vector enzymes:</translation>
    </message>
    <message>
        <source>运行</source>
        <translation>Run</translation>
    </message>
    <message>
        <source>连接处</source>
        <translation>Junctions</translation>
    </message>
    <message>
        <source>酶切连接</source>
        <translation>Restriction Cloning</translation>
    </message>
    <message>
        <source>酶切连接...</source>
        <translation>Restriction Cloning...</translation>
    </message>
    <message>
        <source>酶组:</source>
        <translation>Enzyme set:</translation>
    </message>
    <message>
        <source>顺序</source>
        <translation>Order</translation>
    </message>
</context>
</TS>
