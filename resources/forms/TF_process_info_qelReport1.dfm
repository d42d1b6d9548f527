object qelReport1: TqelReport
  IniFile = '\Software\Ostrel'
  PreviewOptions.Buttons = [pbPrint, pbLoad, pbSave, pbExport, pbZoom, pbFind, pbOutline, pbPageSetup, pbTools, pbEdit, pbNavigator, pbExportQuick]
  PrintOptions.Printer = '预设'
  ScriptLanguage = 'PascalScript'
  ScriptText.Strings = (
    'var'
    '  PageLine: Integer;'
    '  PageMaxRow: Integer = 18;'
    ''
    'procedure Memo14OnBeforePrint(Sender: TqelComponent);'
    'begin'
    '  Memo14.Text := ''单据编号：'';'
    'end;'
    ''
    'procedure Memo15OnBeforePrint(Sender: TqelComponent);'
    'begin'
    '  Memo15.Text := ''发货日期：'';'
    'end;'
    ''
    'procedure Memo23OnBeforePrint(Sender: TqelComponent);'
    'begin'
    '  Memo23.Text := ''打印日期：'';'
    'end;'
    ''
    'procedure MasterData1OnBeforePrint(Sender: TqelComponent);'
    'begin'
    ''
    'end;'
    ''
    'procedure ReportSummary1OnAfterPrint(Sender: TqelComponent);'
    'begin'
    ''
    'end;'
    ''
    'begin'
    ''
    'end.')
  Datasets = <
    item
      DataSetName = 'qelDBDataset1'
    end
    item
      DataSetName = 'Query_Company_DB'
    end>
  object Page1: TqelReportPage
    Orientation = poLandscape
    PaperWidth = 297
    PaperHeight = 210
    PaperSize = 9
    LeftMargin = 10
    RightMargin = 10
    TopMargin = 10
    BottomMargin = 10
    object PageHeader1: TqelPageHeader
      Height = 150
      Top = 18.89765
      object memo27: TqelMemoView
        Left = 323
        Top = 4
        Width = 400
        Height = 36
        Font.Charset = 1
        Font.Color = clBlack
        Font.Height = -27
        Font.Name = '宋体'
        Font.Style = [fsBold]
        ParentFont = False
        HAlign = haCenter
        Memo.Strings = (
          '[Query_Company_DB."companyname"]')
      end
      object memo51: TqelMemoView
        Left = 423
        Top = 42
        Width = 200
        Height = 26
        Font.Charset = 1
        Font.Color = clBlack
        Font.Height = -19
        Font.Name = '宋体'
        Font.Style = [fsUnderline]
        ParentFont = False
        HAlign = haCenter
        Memo.Strings = (
          '外协加工通知单')
      end
      object Memo14: TqelMemoView
        Left = 820
        Top = 60
        Width = 86
        Height = 22
        VAlign = vaCenter
        OnBeforePrint = 'Memo14OnBeforePrint'
        Memo.Strings = (
          '')
      end
      object Memo16: TqelMemoView
        Left = 906
        Top = 60
        Width = 140
        Height = 22
        VAlign = vaCenter
        Memo.Strings = (
          '[qelDBDataset1."编号"]')
      end
      object memo24: TqelMemoView
        Left = 0
        Top = 88
        Width = 70
        Height = 22
        VAlign = vaCenter
        Memo.Strings = (
          '单位名称:')
      end
      object Memo2: TqelMemoView
        Left = 70
        Top = 88
        Width = 200
        Height = 22
        VAlign = vaCenter
        Memo.Strings = (
          '[qelDBDataset1."加工单位"]')
      end
      object memo25: TqelMemoView
        Left = 280
        Top = 88
        Width = 56
        Height = 22
        VAlign = vaCenter
        Memo.Strings = (
          '联系人:')
      end
      object Memo3: TqelMemoView
        Left = 336
        Top = 88
        Width = 100
        Height = 22
        DataSetName = 'qelDBDataset1'
        DataField = '联系人'
        VAlign = vaCenter
      end
      object memo26: TqelMemoView
        Left = 446
        Top = 88
        Width = 44
        Height = 22
        VAlign = vaCenter
        Memo.Strings = (
          '电话:')
      end
      object Memo4: TqelMemoView
        Left = 490
        Top = 88
        Width = 120
        Height = 22
        VAlign = vaCenter
        Memo.Strings = (
          '[qelDBDataset1."电话"]')
      end
      object memo50: TqelMemoView
        Left = 620
        Top = 88
        Width = 70
        Height = 22
        VAlign = vaCenter
        Memo.Strings = (
          '身份信息:')
      end
      object Memo5: TqelMemoView
        Left = 690
        Top = 88
        Width = 150
        Height = 22
        VAlign = vaCenter
        Memo.Strings = (
          '[qelDBDataset1."身份证ID"]')
      end
      object Memo15: TqelMemoView
        Left = 820
        Top = 88
        Width = 86
        Height = 22
        VAlign = vaCenter
        OnBeforePrint = 'Memo15OnBeforePrint'
        Memo.Strings = (
          '')
      end
      object Memo17: TqelMemoView
        Left = 906
        Top = 88
        Width = 140
        Height = 22
        VAlign = vaCenter
        Memo.Strings = (
          '[qelDBDataset1."发货日期"]')
      end
      object memo28: TqelMemoView
        Left = 0
        Top = 120
        Width = 34
        Height = 28
        Font.Charset = 1
        Font.Color = clBlack
        Font.Height = -13
        Font.Name = '宋体'
        Font.Style = [fsBold]
        ParentFont = False
        Frame.Typ = [ftLeft, ftRight, ftTop, ftBottom]
        HAlign = haCenter
        VAlign = vaCenter
        Memo.Strings = (
          '序')
      end
      object memo29: TqelMemoView
        Left = 34
        Top = 120
        Width = 110
        Height = 28
        Font.Charset = 1
        Font.Color = clBlack
        Font.Height = -13
        Font.Name = '宋体'
        Font.Style = [fsBold]
        ParentFont = False
        Frame.Typ = [ftLeft, ftRight, ftTop, ftBottom]
        HAlign = haCenter
        VAlign = vaCenter
        Memo.Strings = (
          '图号')
      end
      object memo30: TqelMemoView
        Left = 144
        Top = 120
        Width = 100
        Height = 28
        Font.Charset = 1
        Font.Color = clBlack
        Font.Height = -13
        Font.Name = '宋体'
        Font.Style = [fsBold]
        ParentFont = False
        Frame.Typ = [ftLeft, ftRight, ftTop, ftBottom]
        HAlign = haCenter
        VAlign = vaCenter
        Memo.Strings = (
          '名称')
      end
      object memo31: TqelMemoView
        Left = 244
        Top = 120
        Width = 220
        Height = 28
        Font.Charset = 1
        Font.Color = clBlack
        Font.Height = -13
        Font.Name = '宋体'
        Font.Style = [fsBold]
        ParentFont = False
        Frame.Typ = [ftLeft, ftRight, ftTop, ftBottom]
        HAlign = haCenter
        VAlign = vaCenter
        Memo.Strings = (
          '加工内容')
      end
      object memo32: TqelMemoView
        Left = 464
        Top = 120
        Width = 80
        Height = 28
        Font.Charset = 1
        Font.Color = clBlack
        Font.Height = -13
        Font.Name = '宋体'
        Font.Style = [fsBold]
        ParentFont = False
        Frame.Typ = [ftLeft, ftRight, ftTop, ftBottom]
        HAlign = haCenter
        VAlign = vaCenter
        Memo.Strings = (
          '结束时间')
      end
      object memo33: TqelMemoView
        Left = 544
        Top = 120
        Width = 70
        Height = 28
        Font.Charset = 1
        Font.Color = clBlack
        Font.Height = -13
        Font.Name = '宋体'
        Font.Style = [fsBold]
        ParentFont = False
        Frame.Typ = [ftLeft, ftRight, ftTop, ftBottom]
        HAlign = haCenter
        VAlign = vaCenter
        Memo.Strings = (
          '单价')
      end
      object memo34: TqelMemoView
        Left = 614
        Top = 120
        Width = 60
        Height = 28
        Font.Charset = 1
        Font.Color = clBlack
        Font.Height = -13
        Font.Name = '宋体'
        Font.Style = [fsBold]
        ParentFont = False
        Frame.Typ = [ftLeft, ftRight, ftTop, ftBottom]
        HAlign = haCenter
        VAlign = vaCenter
        Memo.Strings = (
          '数量')
      end
      object memo35: TqelMemoView
        Left = 674
        Top = 120
        Width = 50
        Height = 28
        Font.Charset = 1
        Font.Color = clBlack
        Font.Height = -13
        Font.Name = '宋体'
        Font.Style = [fsBold]
        ParentFont = False
        Frame.Typ = [ftLeft, ftRight, ftTop, ftBottom]
        HAlign = haCenter
        VAlign = vaCenter
        Memo.Strings = (
          '单位')
      end
      object memo36: TqelMemoView
        Left = 724
        Top = 120
        Width = 90
        Height = 28
        Font.Charset = 1
        Font.Color = clBlack
        Font.Height = -13
        Font.Name = '宋体'
        Font.Style = [fsBold]
        ParentFont = False
        Frame.Typ = [ftLeft, ftRight, ftTop, ftBottom]
        HAlign = haCenter
        VAlign = vaCenter
        Memo.Strings = (
          '总价(元)')
      end
      object memo37: TqelMemoView
        Left = 814
        Top = 120
        Width = 150
        Height = 28
        Font.Charset = 1
        Font.Color = clBlack
        Font.Height = -13
        Font.Name = '宋体'
        Font.Style = [fsBold]
        ParentFont = False
        Frame.Typ = [ftLeft, ftRight, ftTop, ftBottom]
        HAlign = haCenter
        VAlign = vaCenter
        Memo.Strings = (
          '备注')
      end
      object memo38: TqelMemoView
        Left = 964
        Top = 120
        Width = 82
        Height = 28
        Font.Charset = 1
        Font.Color = clBlack
        Font.Height = -13
        Font.Name = '宋体'
        Font.Style = [fsBold]
        ParentFont = False
        Frame.Typ = [ftLeft, ftRight, ftTop, ftBottom]
        HAlign = haCenter
        VAlign = vaCenter
        Memo.Strings = (
          '项目')
      end
    end
    object MasterData1: TqelMasterData
      Height = 24
      Top = 200
      DataSetName = 'qelDBDataset1'
      Stretched = True
      OnBeforePrint = 'MasterData1OnBeforePrint'
      object Memo70: TqelMemoView
        Left = 0
        Top = 0
        Width = 34
        Height = 24
        StretchMode = smMaxHeight
        Frame.Typ = [ftLeft, ftRight, ftTop, ftBottom]
        HAlign = haCenter
        VAlign = vaCenter
        Memo.Strings = (
          '[Line#]')
      end
      object Memo71: TqelMemoView
        Left = 34
        Top = 0
        Width = 110
        Height = 24
        StretchMode = smMaxHeight
        DataSetName = 'qelDBDataset1'
        DataField = '零件图号'
        Frame.Typ = [ftLeft, ftRight, ftTop, ftBottom]
        VAlign = vaCenter
      end
      object Memo72: TqelMemoView
        Left = 144
        Top = 0
        Width = 100
        Height = 24
        StretchMode = smMaxHeight
        DataSetName = 'qelDBDataset1'
        DataField = '零件名称'
        Frame.Typ = [ftLeft, ftRight, ftTop, ftBottom]
        VAlign = vaCenter
      end
      object Memo73: TqelMemoView
        Left = 244
        Top = 0
        Width = 220
        Height = 24
        StretchMode = smMaxHeight
        DataSetName = 'qelDBDataset1'
        DataField = '加工内容'
        Frame.Typ = [ftLeft, ftRight, ftTop, ftBottom]
        VAlign = vaCenter
      end
      object Memo74: TqelMemoView
        Left = 464
        Top = 0
        Width = 80
        Height = 24
        StretchMode = smMaxHeight
        DataSetName = 'qelDBDataset1'
        DataField = '收货日期'
        Frame.Typ = [ftLeft, ftRight, ftTop, ftBottom]
        VAlign = vaCenter
      end
      object Memo75: TqelMemoView
        Left = 544
        Top = 0
        Width = 70
        Height = 24
        StretchMode = smMaxHeight
        DataSetName = 'qelDBDataset1'
        DataField = '单价'
        DisplayFormat.FormatStr = '%2.2f'
        DisplayFormat.Kind = fkNumeric
        Frame.Typ = [ftLeft, ftRight, ftTop, ftBottom]
        HAlign = haRight
        VAlign = vaCenter
      end
      object Memo76: TqelMemoView
        Left = 614
        Top = 0
        Width = 60
        Height = 24
        StretchMode = smMaxHeight
        DataSetName = 'qelDBDataset1'
        DataField = '数量'
        Frame.Typ = [ftLeft, ftRight, ftTop, ftBottom]
        HAlign = haRight
        VAlign = vaCenter
      end
      object Memo77: TqelMemoView
        Left = 674
        Top = 0
        Width = 50
        Height = 24
        StretchMode = smMaxHeight
        DataSetName = 'qelDBDataset1'
        DataField = '单位'
        Frame.Typ = [ftLeft, ftRight, ftTop, ftBottom]
        HAlign = haCenter
        VAlign = vaCenter
      end
      object Memo78: TqelMemoView
        Left = 724
        Top = 0
        Width = 90
        Height = 24
        StretchMode = smMaxHeight
        DataSetName = 'qelDBDataset1'
        DataField = '总价'
        DisplayFormat.FormatStr = '%2.2f'
        DisplayFormat.Kind = fkNumeric
        Frame.Typ = [ftLeft, ftRight, ftTop, ftBottom]
        HAlign = haRight
        VAlign = vaCenter
      end
      object Memo79: TqelMemoView
        Left = 814
        Top = 0
        Width = 150
        Height = 24
        StretchMode = smMaxHeight
        DataSetName = 'qelDBDataset1'
        DataField = '备注'
        Frame.Typ = [ftLeft, ftRight, ftTop, ftBottom]
        VAlign = vaCenter
      end
      object Memo80: TqelMemoView
        Left = 964
        Top = 0
        Width = 82
        Height = 24
        StretchMode = smMaxHeight
        DataSetName = 'qelDBDataset1'
        DataField = '项目名称'
        Frame.Typ = [ftLeft, ftRight, ftTop, ftBottom]
        VAlign = vaCenter
      end
    end
    object ReportSummary1: TqelReportSummary
      Height = 26
      Top = 260
      OnAfterPrint = 'ReportSummary1OnAfterPrint'
      object memo58: TqelMemoView
        Left = 0
        Top = 0
        Width = 464
        Height = 26
        Frame.Typ = [ftLeft, ftRight, ftTop, ftBottom]
        HAlign = haCenter
        VAlign = vaCenter
        Memo.Strings = (
          '合        计：')
      end
      object memo59: TqelMemoView
        Left = 464
        Top = 0
        Width = 260
        Height = 26
        Frame.Typ = [ftLeft, ftRight, ftTop, ftBottom]
        HAlign = haCenter
        VAlign = vaCenter
        Memo.Strings = (
          '（小写）：')
      end
      object memo60: TqelMemoView
        Left = 724
        Top = 0
        Width = 90
        Height = 26
        DisplayFormat.FormatStr = '%2.2f'
        DisplayFormat.Kind = fkNumeric
        Frame.Typ = [ftLeft, ftRight, ftTop, ftBottom]
        HAlign = haCenter
        VAlign = vaCenter
        Memo.Strings = (
          '[SUM(<qelDBDataset1."总价">)]')
      end
      object memo61: TqelMemoView
        Left = 814
        Top = 0
        Width = 232
        Height = 26
        Frame.Typ = [ftLeft, ftRight, ftTop, ftBottom]
        HAlign = haCenter
        VAlign = vaCenter
        Memo.Strings = (
          '元')
      end
    end
    object Child1: TqelChild
      Height = 24
      Top = 320
      object Memo81: TqelMemoView
        Left = 0
        Top = 0
        Width = 34
        Height = 24
        Frame.Typ = [ftLeft, ftRight, ftTop, ftBottom]
        VAlign = vaCenter
        Memo.Strings = (
          '')
      end
      object Memo82: TqelMemoView
        Left = 34
        Top = 0
        Width = 110
        Height = 24
        Frame.Typ = [ftLeft, ftRight, ftTop, ftBottom]
        VAlign = vaCenter
        Memo.Strings = (
          '')
      end
      object Memo83: TqelMemoView
        Left = 144
        Top = 0
        Width = 100
        Height = 24
        Frame.Typ = [ftLeft, ftRight, ftTop, ftBottom]
        VAlign = vaCenter
        Memo.Strings = (
          '')
      end
      object Memo84: TqelMemoView
        Left = 244
        Top = 0
        Width = 220
        Height = 24
        Frame.Typ = [ftLeft, ftRight, ftTop, ftBottom]
        VAlign = vaCenter
        Memo.Strings = (
          '')
      end
      object Memo85: TqelMemoView
        Left = 464
        Top = 0
        Width = 80
        Height = 24
        Frame.Typ = [ftLeft, ftRight, ftTop, ftBottom]
        VAlign = vaCenter
        Memo.Strings = (
          '')
      end
      object Memo86: TqelMemoView
        Left = 544
        Top = 0
        Width = 70
        Height = 24
        Frame.Typ = [ftLeft, ftRight, ftTop, ftBottom]
        VAlign = vaCenter
        Memo.Strings = (
          '')
      end
      object Memo87: TqelMemoView
        Left = 614
        Top = 0
        Width = 60
        Height = 24
        Frame.Typ = [ftLeft, ftRight, ftTop, ftBottom]
        VAlign = vaCenter
        Memo.Strings = (
          '')
      end
      object Memo88: TqelMemoView
        Left = 674
        Top = 0
        Width = 50
        Height = 24
        Frame.Typ = [ftLeft, ftRight, ftTop, ftBottom]
        VAlign = vaCenter
        Memo.Strings = (
          '')
      end
      object Memo89: TqelMemoView
        Left = 724
        Top = 0
        Width = 90
        Height = 24
        Frame.Typ = [ftLeft, ftRight, ftTop, ftBottom]
        VAlign = vaCenter
        Memo.Strings = (
          '')
      end
      object Memo90: TqelMemoView
        Left = 814
        Top = 0
        Width = 150
        Height = 24
        Frame.Typ = [ftLeft, ftRight, ftTop, ftBottom]
        VAlign = vaCenter
        Memo.Strings = (
          '')
      end
      object Memo91: TqelMemoView
        Left = 964
        Top = 0
        Width = 82
        Height = 24
        Frame.Typ = [ftLeft, ftRight, ftTop, ftBottom]
        VAlign = vaCenter
        Memo.Strings = (
          '')
      end
    end
    object PageFooter1: TqelPageFooter
      Height = 50
      Top = 660
      object Memo12: TqelMemoView
        Left = 0
        Top = 2
        Width = 64
        Height = 22
        VAlign = vaCenter
        Memo.Strings = (
          '制表人：')
      end
      object Memo13: TqelMemoView
        Left = 64
        Top = 2
        Width = 100
        Height = 22
        DataSetName = 'qelDBDataset1'
        DataField = '制表人'
        VAlign = vaCenter
      end
      object Memo52: TqelMemoView
        Left = 170
        Top = 2
        Width = 44
        Height = 22
        VAlign = vaCenter
        Memo.Strings = (
          '电话：')
      end
      object memo53: TqelMemoView
        Left = 214
        Top = 2
        Width = 140
        Height = 22
        VAlign = vaCenter
        Memo.Strings = (
          '[Query_Company_DB."companytel"]')
      end
      object Memo54: TqelMemoView
        Left = 360
        Top = 2
        Width = 44
        Height = 22
        VAlign = vaCenter
        Memo.Strings = (
          '传真：')
      end
      object memo55: TqelMemoView
        Left = 404
        Top = 2
        Width = 140
        Height = 22
        VAlign = vaCenter
        Memo.Strings = (
          '[Query_Company_DB."companyfax"]')
      end
      object Memo56: TqelMemoView
        Left = 550
        Top = 2
        Width = 70
        Height = 22
        VAlign = vaCenter
        Memo.Strings = (
          '单位地址：')
      end
      object memo57: TqelMemoView
        Left = 620
        Top = 2
        Width = 426
        Height = 22
        VAlign = vaCenter
        Memo.Strings = (
          '[Query_Company_DB."companyaddress"]')
      end
      object Memo23: TqelMemoView
        Left = 600
        Top = 26
        Width = 70
        Height = 22
        VAlign = vaCenter
        OnBeforePrint = 'Memo23OnBeforePrint'
        Memo.Strings = (
          '')
      end
      object Memo63: TqelMemoView
        Left = 670
        Top = 26
        Width = 100
        Height = 22
        VAlign = vaCenter
        Memo.Strings = (
          '[Date]')
      end
      object Memo64: TqelMemoView
        Left = 800
        Top = 26
        Width = 20
        Height = 22
        HAlign = haCenter
        VAlign = vaCenter
        Memo.Strings = (
          '第')
      end
      object Memo65: TqelMemoView
        Left = 820
        Top = 26
        Width = 30
        Height = 22
        HAlign = haCenter
        VAlign = vaCenter
        Memo.Strings = (
          '[Page#]')
      end
      object Memo66: TqelMemoView
        Left = 850
        Top = 26
        Width = 20
        Height = 22
        HAlign = haCenter
        VAlign = vaCenter
        Memo.Strings = (
          '页')
      end
      object Memo67: TqelMemoView
        Left = 870
        Top = 26
        Width = 20
        Height = 22
        HAlign = haCenter
        VAlign = vaCenter
        Memo.Strings = (
          '共')
      end
      object Memo68: TqelMemoView
        Left = 890
        Top = 26
        Width = 30
        Height = 22
        HAlign = haCenter
        VAlign = vaCenter
        Memo.Strings = (
          '[TotalPages#]')
      end
      object Memo69: TqelMemoView
        Left = 920
        Top = 26
        Width = 20
        Height = 22
        HAlign = haCenter
        VAlign = vaCenter
        Memo.Strings = (
          '页')
      end
    end
  end
end
